/*
 * Implements scene objects: creation, cloning, active state, layers, attached components and
 * lookup by tag. An object is active only if it and all its ancestors are switched on and its root
 * is not a template. Changes to the flag or the parent compare that state before and after, and
 * call the registry's Activate or Deactivate only when it differs. Creation, cloning and
 * destruction go through the current Engine's object registry.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ty {

SceneObject::SceneObject(std::string name, bool isTemplate)
    : name_(std::move(name)), isTemplateRoot_(isTemplate), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    SceneObject& o = Engine::Current().Objects().Create(std::move(name), false);
    if (parent) {
        // Written directly rather than through SetActive, so the object counts as inactive while
        // it moves. SetActive(true) then activates it only if the new parent is itself active in
        // the tree.
        o.activeSelf_ = false;  // wake once it stands under its parent
        o.transform_.SetParent(parent, false);
        o.SetActive(true);
    }
    return o;
}

SceneObject& SceneObject::CreateTemplate(std::string name) {
    return Engine::Current().Objects().Create(std::move(name), true);
}

bool SceneObject::IsActiveInTree() const {
    const SceneObject* o = this;
    while (true) {
        if (!o->activeSelf_)
            return false;
        Transform* p = o->transform_.Parent();
        if (!p)
            return !o->isTemplateRoot_;
        o = &p->GetObject();
    }
}

// A pending destroy on any ancestor counts too, not just one on the object itself.
bool SceneObject::IsGoingAway() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (t->GetObject().destroyPending_)
            return true;
    }
    return false;
}

bool SceneObject::IsTemplate() const {
    const Transform* t = &transform_;
    while (t->Parent())
        t = t->Parent();
    return t->GetObject().isTemplateRoot_;
}

int SceneObject::SceneId() const {
    const Transform* t = &transform_;
    while (t->Parent())
        t = t->Parent();
    // Only the root's id counts, so an object takes on the scene of whatever tree it is moved
    // into.
    return t->GetObject().sceneId_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Must be read before the flag changes. Under an inactive parent both states are false, so
    // only the flag changes and the registry is not called.
    bool was = IsActiveInTree();
    activeSelf_ = active;
    ApplyActiveChange(was);
}

void SceneObject::ApplyActiveChange(bool wasActiveInTree) {
    bool now = IsActiveInTree();
    if (now == wasActiveInTree)
        return;
    auto& registry = Engine::Current().Objects();
    if (now) {
        registry.Activate(*this);
    } else {
        registry.Deactivate(*this);
    }
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("object '{}': layer {} is outside 0-31; kept layer {}", name_, layer, layer_);
        return;
    }
    if (layer == layer_)
        return;
    layer_ = layer;
    // Looped by index, so a hook that attaches a component and makes the vector grow does not
    // invalidate the loop.
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->OnLayerChanged();
}

void SceneObject::SetLayerInTree(int layer) {
    SetLayer(layer);
    for (Transform* child : transform_.Children())
        child->GetObject().SetLayerInTree(layer);
}

void SceneObject::OnParentChanged(bool wasActiveInTree) {
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->OnParentChanged();
    // Children's colliders may have joined another body too.
    std::vector<Transform*> stack(transform_.Children().begin(), transform_.Children().end());
    // Walks all descendants with an explicit stack, telling each object's components before those
    // of its children.
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (auto& c : t->GetObject().components_)
            c->OnParentChanged();
        stack.insert(stack.end(), t->Children().begin(), t->Children().end());
    }
    // Comes last, so components have heard of the new parent before any of them is activated or
    // deactivated.
    ApplyActiveChange(wasActiveInTree);
}

void SceneObject::Attach(std::unique_ptr<Component> component, Component::Copier copier) {
    Component& c = *component;
    c.owner_ = this;
    c.copier_ = copier;
    contactHooks_ |= c.contactHooks_;
    if (c.contactHooks_)
        contactListeners_.push_back(&c);
    components_.push_back(std::move(component));
    // Waking waits until the component has its owner and is in the lists, as its code may look at
    // both. `c` stays valid after the move, since only the pointer changed hands.
    if (IsActiveInTree())
        Engine::Current().Objects().WakeComponent(c);
}

SceneObject& Clone(const SceneObject& original, Transform* parent) {
    auto& registry = Engine::Current().Objects();
    SceneObject& copy = registry.Clone(original);
    if (parent) {
        bool active = copy.activeSelf_;
        // The copy is held inactive while it is parented, then gets its own flag back without any
        // notification. The check below then activates it once, or leaves it asleep if the parent
        // is inactive.
        copy.activeSelf_ = false;
        copy.transform_.SetParent(parent, false);
        copy.activeSelf_ = active;
    }
    if (copy.IsActiveInTree())
        registry.Activate(copy);
    return copy;
}

SceneObject& Clone(const SceneObject& original, const Vec3& position, const Quat& rotation,
                   Transform* parent) {
    auto& registry = Engine::Current().Objects();
    SceneObject& copy = registry.Clone(original);
    if (parent) {
        bool active = copy.activeSelf_;
        copy.activeSelf_ = false;
        copy.transform_.SetParent(parent, false);
        copy.activeSelf_ = active;
    }
    // Set after parenting and before activation, so components wake with the copy already in its
    // final place.
    copy.transform_.SetPositionAndRotation(position, rotation);
    if (copy.IsActiveInTree())
        registry.Activate(copy);
    return copy;
}

void Destroy(SceneObject& object) {
    Engine::Current().Objects().QueueDestroy(object);
}
void Destroy(Component& component) {
    Engine::Current().Objects().QueueDestroy(component);
}

void KeepAcrossScenes(SceneObject& object) {
    Transform& root = object.GetTransform().Root();
    if (&root != &object.GetTransform()) {
        Log::Warning("KeepAcrossScenes('{}'): it has a parent; its root '{}' is kept instead", object.Name(),
                     root.GetObject().Name());
    }
    // Marking the root is enough, because SceneId reads the id from there for the whole tree.
    root.GetObject().sceneId_ = ObjectRegistry::kPersistentScene;
}

const std::vector<SceneObject*>& AllObjects() {
    return Engine::Current().Objects().Objects();
}

// Returns the first match in the registry's order, or null. Inactive objects and anything inside a
// template are passed over.
SceneObject* FindByTag(std::string_view tag) {
    for (SceneObject* o : AllObjects()) {
        if (o->HasTag(tag) && o->IsActiveInTree() && !o->IsDestroyed())
            return o;
    }
    return nullptr;
}

// Appends to `out` without clearing it, so a caller that reuses the vector must empty it first.
void FindAllByTag(std::string_view tag, std::vector<SceneObject*>& out) {
    for (SceneObject* o : AllObjects()) {
        if (o->HasTag(tag) && o->IsActiveInTree() && !o->IsDestroyed())
            out.push_back(o);
    }
}

}  // namespace ty
