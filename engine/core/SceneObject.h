// SceneObject: a named thing in a scene — a transform, a layer, a tag, an active flag and components.
//
// Objects are owned by the engine's object registry. Create them with SceneObject::Create (or a template
// with CreateTemplate: a template never runs; Clone makes live copies of it). Destroy takes effect at the
// end of the frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ContactHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/StepHooks.h"
#include "engine/core/Transform.h"

namespace ty {

class ObjectRegistry;

class SceneObject final : public Object {
  public:
    static SceneObject& Create(std::string name = "Object", Transform* parent = nullptr);
    // A template: never wakes and never runs; Clone copies it into the world.
    static SceneObject& CreateTemplate(std::string name);

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Sets the layer of this object and every object below it.
    void SetLayerInTree(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool HasTag(std::string_view tag) const { return tag_ == tag; }

    bool IsActive() const { return activeSelf_; }
    bool IsActiveInTree() const;
    void SetActive(bool active);
    bool IsTemplate() const;
    bool IsDestroyed() const { return destroyPending_; }
    // The contact and trigger hooks any of its components overrides (ContactHook bits; kept after a
    // component goes, which only costs a report nobody hears).
    uint8_t ContactHooks() const { return contactHooks_; }
    // True when this object or one of its parents is queued for destroy.
    bool IsGoingAway() const;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    template <typename T, typename... Args>
    T& Add(Args&&... args);
    template <typename T>
    T* Get() const;
    template <typename T>
    void GetAll(std::vector<T*>& out) const;
    // This object first, then its parents.
    template <typename T>
    T* FindInParents() const;
    // This object first, then its children depth-first.
    template <typename T>
    T* FindInChildren(bool includeInactive = false) const;
    template <typename T>
    void FindAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The components whose type overrides a contact or trigger hook, in the order of Components(): the
    // physics layer walks these for every report rather than every component.
    const std::vector<Component*>& ContactListeners() const { return contactListeners_; }

    // Engine internals.
    void OnParentChanged(bool wasActiveInTree);
    int SceneId() const;

  private:
    friend class ObjectRegistry;
    friend class Component;
    friend SceneObject& Clone(const SceneObject&, Transform*);
    friend SceneObject& Clone(const SceneObject&, const Vec3&, const Quat&, Transform*);
    friend void KeepAcrossScenes(SceneObject&);
    SceneObject(std::string name, bool isTemplate);
    void Attach(std::unique_ptr<Component> component, Component::Copier copier);
    // Wakes or disables the tree when being active in it changed.
    void ApplyActiveChange(bool wasActiveInTree);

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool isTemplateRoot_ = false;
    bool destroyPending_ = false;
    uint8_t contactHooks_ = 0;
    int sceneId_ = 0;
    int registryIndex_ = -1;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> contactListeners_;
};

// Copies a whole hierarchy with its components; Refs inside the copy that pointed into the original now
// point at the matching copies. The copy wakes at once when it ends up active.
SceneObject& Clone(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Clone(const SceneObject& original, const Vec3& position, const Quat& rotation,
                   Transform* parent = nullptr);
// Takes effect at the end of the frame: the object and everything below it are disabled, told, and freed.
void Destroy(SceneObject& object);
void Destroy(Component& component);
void KeepAcrossScenes(SceneObject& object);

// Every object in the world (templates included; they are filtered out by the finders below).
const std::vector<SceneObject*>& AllObjects();
// The first component of type T on an object active in its tree (or on any object, when asked).
template <typename T>
T* FindFirst(bool includeInactive = false);
template <typename T>
void FindAll(std::vector<T*>& out, bool includeInactive = false);
// The first active object with the tag, or nullptr.
SceneObject* FindByTag(std::string_view tag);
void FindAllByTag(std::string_view tag, std::vector<SceneObject*>& out);

// ---- templates ----

template <typename T, typename... Args>
T& SceneObject::Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "Add<T> needs a Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    ref.contactHooks_ = ContactHooksOf<T>();
    ref.stepHooks_ = StepHooksOf<T>();
    Component::Copier copier = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        copier = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    Attach(std::move(component), copier);
    return ref;
}

template <typename T>
T* SceneObject::Get() const {
    for (const auto& c : components_) {
        if (c->destroying_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <typename T>
void SceneObject::GetAll(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (c->destroying_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
}

template <typename T>
T* SceneObject::FindInParents() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (T* found = t->GetObject().Get<T>())
            return found;
    }
    return nullptr;
}

template <typename T>
T* SceneObject::FindInChildren(bool includeInactive) const {
    if (!includeInactive && !IsActiveInTree() && !IsTemplate())
        return nullptr;
    if (T* found = Get<T>())
        return found;
    for (Transform* child : transform_.Children()) {
        SceneObject& o = child->GetObject();
        if (!includeInactive && !o.IsActive())
            continue;
        if (T* found = o.FindInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <typename T>
void SceneObject::FindAllInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_)
        return;
    GetAll<T>(out);
    for (Transform* child : transform_.Children())
        child->GetObject().FindAllInChildren<T>(out, includeInactive);
}

template <typename T>
T* FindFirst(bool includeInactive) {
    for (SceneObject* o : AllObjects()) {
        if (o->IsTemplate() || o->IsDestroyed())
            continue;
        if (!includeInactive && !o->IsActiveInTree())
            continue;
        if (T* found = o->Get<T>())
            return found;
    }
    return nullptr;
}

template <typename T>
void FindAll(std::vector<T*>& out, bool includeInactive) {
    for (SceneObject* o : AllObjects()) {
        if (o->IsTemplate() || o->IsDestroyed())
            continue;
        if (!includeInactive && !o->IsActiveInTree())
            continue;
        o->GetAll<T>(out);
    }
}

template <typename T>
T* Component::Get() const {
    return owner_->Get<T>();
}
template <typename T>
T* Component::FindInParents() const {
    return owner_->FindInParents<T>();
}
template <typename T>
T* Component::FindInChildren(bool includeInactive) const {
    return owner_->FindInChildren<T>(includeInactive);
}

}  // namespace ty
