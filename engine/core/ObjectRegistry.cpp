/*
 * Creates, clones and frees scene objects, and moves their components through waking, enabling,
 * first frame, per-frame calls and destruction. Woken components enter live_ and wait in
 * pendingFirstFrame_ until RunFirstFrames starts them; the step and frame calls then reach them
 * through index lists built from live_. Destroy requests are queued as handles and carried out by
 * FlushDestroys, which empties places in live_ and closes the gaps last. Callbacks may change
 * objects in the middle of most of these steps, so the code works with handles and indexes and
 * looks things up again after a callback.
 */
#include "engine/core/ObjectRegistry.h"

#include <algorithm>

#include "engine/core/CloneContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace ty {

namespace {

// Breadth-first, with the output as its own queue: the walk starts at the root just added and goes
// on while children are appended. Parents therefore come before their children, which Clone relies
// on.
void CollectTree(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (size_t i = out.size() - 1; i < out.size(); ++i) {
        for (Transform* child : out[i]->GetTransform().Children())
            out.push_back(&child->GetObject());
    }
}

}  // namespace

// With objects left, this reaches DestroyNow, which uses Engine::Current(), so the engine must
// still be reachable here.
ObjectRegistry::~ObjectRegistry() {
    DestroyAll();
}

uint64_t ObjectRegistry::Frame() const {
    return Engine::Current().GetClock().frameIndex;
}

SceneObject& ObjectRegistry::Create(std::string name, bool isTemplate) {
    auto* o = new SceneObject(std::move(name), isTemplate);
    o->sceneId_ = currentSceneId_;
    // The object's place in objects_, which lets FreeTree remove it without a search.
    o->registryIndex_ = int(objects_.size());
    objects_.push_back(o);
    return *o;
}

// Works in three passes over the same indexes: reserve and map every handle, build the objects and
// link their transforms, then copy the components. The root copy gets no parent and nothing is
// woken here; both are left to the caller.
SceneObject& ObjectRegistry::Clone(const SceneObject& original) {
    std::vector<SceneObject*> originals;
    CollectTree(const_cast<SceneObject&>(original), originals);

    CloneContext context;
    // Every handle of the copy is known before anything is copied, so Refs can be re-pointed in one pass.
    struct Planned {
        Handle object, transform;
        std::vector<Handle> components;
    };
    std::vector<Planned> plan(originals.size());
    for (size_t i = 0; i < originals.size(); ++i) {
        SceneObject& src = *originals[i];
        plan[i].object = HandleTable::Reserve();
        plan[i].transform = HandleTable::Reserve();
        context.Map(src.GetHandle(), plan[i].object);
        context.Map(src.GetTransform().GetHandle(), plan[i].transform);
        for (const auto& c : src.components_) {
            Handle h = HandleTable::Reserve();
            plan[i].components.push_back(h);
            context.Map(c->GetHandle(), h);
        }
    }

    std::vector<SceneObject*> copies(originals.size());
    for (size_t i = 0; i < originals.size(); ++i) {
        SceneObject& src = *originals[i];
        // Given in the order in which the constructors ask for them: the Object base of the
        // SceneObject is built before its transform_ member.
        context.SetPendingHandle(plan[i].object);
        context.SetPendingHandle(plan[i].transform);
        auto* o = new SceneObject(src.name_, false);
        o->sceneId_ = currentSceneId_;
        o->registryIndex_ = int(objects_.size());
        objects_.push_back(o);
        o->tag_ = src.tag_;
        o->layer_ = src.layer_;
        o->activeSelf_ = src.activeSelf_;
        o->transform_.localPosition_ = src.transform_.localPosition_;
        o->transform_.localRotation_ = src.transform_.localRotation_;
        o->transform_.localScale_ = src.transform_.localScale_;
        copies[i] = o;
        if (i > 0) {
            // Parents come before children in `originals`.
            const Transform* srcParent = src.transform_.Parent();
            // The lists share their indexes: if the source's parent is originals[1], the copy
            // belongs under copies[1]. Children are visited in order, so siblings keep theirs.
            auto it = std::find(originals.begin(), originals.end(), &srcParent->GetObject());
            SceneObject* parentCopy = copies[size_t(it - originals.begin())];
            o->transform_.parent_ = &parentCopy->transform_;
            parentCopy->transform_.children_.push_back(&o->transform_);
        }
    }
    for (size_t i = 0; i < originals.size(); ++i) {
        SceneObject& src = *originals[i];
        for (size_t k = 0; k < src.components_.size(); ++k) {
            const Component& c = *src.components_[k];
            if (!c.copier_) {
                Log::Error("Clone('{}'): a component of '{}' cannot be copied; the copy lacks it",
                           original.Name(), src.Name());
                // The handle was already mapped, so Refs may point to it. Releasing it makes them
                // read as empty and returns the slot.
                HandleTable::Release(plan[i].components[k]);
                continue;
            }
            // Set right before the copier runs, because the Object constructor inside the new
            // component takes it.
            context.SetPendingHandle(plan[i].components[k]);
            std::unique_ptr<Component> copy = c.copier_(c);
            copy->owner_ = copies[i];
            copy->copier_ = c.copier_;
            copy->contactHooks_ = c.contactHooks_;
            copy->stepHooks_ = c.stepHooks_;
            copies[i]->contactHooks_ |= c.contactHooks_;
            // The listener list holds plain pointers; this one stays valid when ownership moves
            // into components_ below.
            if (c.contactHooks_)
                copies[i]->contactListeners_.push_back(copy.get());
            copies[i]->components_.push_back(std::move(copy));
        }
    }
    return *copies[0];
}

void ObjectRegistry::WakeComponent(Component& c) {
    // Waking happens once per component. As woken_ is set before OnWake, a call that comes back
    // here from that callback does nothing.
    if (c.woken_ || c.destroying_ || !c.owner_->IsActiveInTree())
        return;
    c.woken_ = true;
    // A component woken in frame 7 stays pending through frame 7 and can have its first frame in
    // frame 8.
    c.wakeFrame_ = Frame();
    c.liveIndex_ = int(live_.size());
    live_.push_back(&c);
    callersStale_ = true;
    pendingFirstFrame_.push_back(c.GetHandle());
    firstFramesDue_ = true;
    c.OnWake();
    // Comes after OnWake so that OnEnabled follows it for a component that is enabled.
    RefreshComponent(c);
}

// Works out whether the component should be on and calls back only when that differs from on_, so
// repeated calls do no harm. on_ changes before the callback, which lets a nested call see the new
// state.
void ObjectRegistry::RefreshComponent(Component& c) {
    bool want = c.woken_ && c.enabled_ && !c.destroying_ && c.owner_->IsActiveInTree();
    if (want == c.on_)
        return;
    c.on_ = want;
    if (want) {
        // RunFirstFrames may have cleared the flag while this component was off and waiting.
        if (!c.started_)
            firstFramesDue_ = true;
        c.OnEnabled();
    } else {
        c.OnDisabled();
    }
}

// Both walks recurse instead of collecting the tree, so showing or hiding pooled objects allocates
// nothing. Children are re-read by index: a callback may add or remove some.
void ObjectRegistry::Activate(SceneObject& object) {
    if (!object.activeSelf_)
        return;
    // An object can be active itself under an inactive parent; its components then stay as they
    // are.
    if (object.IsActiveInTree()) {
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (!c.woken_) {
                WakeComponent(c);
            } else {
                RefreshComponent(c);
            }
        }
    }
    const auto& children = object.transform_.children_;
    for (size_t i = 0; i < children.size(); ++i)
        Activate(children[i]->GetObject());
}

// The object must already count as inactive in its tree, or RefreshComponent would find nothing to
// change.
void ObjectRegistry::Deactivate(SceneObject& object) {
    auto& routines = Engine::Current().Routines();
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        RefreshComponent(c);
        // After the refresh, so that routines started from OnDisabled are stopped as well.
        routines.StopAll(c);
    }
    const auto& children = object.transform_.children_;
    for (size_t i = 0; i < children.size(); ++i) {
        // A child that was inactive already had its routines stopped when it went.
        if (children[i]->GetObject().activeSelf_)
            Deactivate(children[i]->GetObject());
    }
}

void ObjectRegistry::QueueDestroy(SceneObject& object) {
    if (object.destroyPending_)
        return;
    object.destroyPending_ = true;
    anyDestroyQueued_ = true;
    // A handle rather than a pointer: if the object is freed before the flush, for instance along
    // with its parent, the lookup finds nothing.
    pendingDestroy_.push_back(object.GetHandle());
}

void ObjectRegistry::QueueDestroy(Component& component) {
    if (component.destroying_ || component.destroyQueued_)
        return;
    component.destroyQueued_ = true;
    anyDestroyQueued_ = true;
    pendingComponentDestroy_.push_back(component.GetHandle());
}

// Repeats until both lists are empty, since callbacks may queue more. If the OnDestroyed of A
// queues B, B lands in the list just swapped out and is handled in the next round. Components go
// before objects in each round.
void ObjectRegistry::FlushDestroys() {
    auto& routines = Engine::Current().Routines();
    // Swapped with kept buffers, so that no list gives its capacity away (a destroy in play allocates
    // nothing once the lists have grown to it).
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Handle>& components = componentDestroyScratch_;
        components.clear();
        components.swap(pendingComponentDestroy_);
        for (Handle h : components) {
            auto* c = static_cast<Component*>(HandleTable::Lookup(h));
            if (!c || c->destroying_)
                continue;
            SceneObject& owner = *c->owner_;
            // Set first, as it makes RefreshComponent turn the component off and call OnDisabled
            // if it was on.
            c->destroying_ = true;
            RefreshComponent(*c);
            routines.StopAll(*c);
            // A component that never had OnWake gets no OnDestroyed either.
            if (c->woken_)
                c->OnDestroyed();
            if (c->liveIndex_ >= 0) {
                // Emptied rather than erased, because other components and the caller lists refer
                // to live_ by index.
                live_[size_t(c->liveIndex_)] = nullptr;
                liveDirty_ = true;
            }
            auto& listeners = owner.contactListeners_;
            listeners.erase(std::remove(listeners.begin(), listeners.end(), c), listeners.end());
            auto& list = owner.components_;
            // Erasing the owning pointer frees the component, so this must be the last use of it.
            list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
        }
        std::vector<Handle>& objects = destroyScratch_;
        objects.clear();
        objects.swap(pendingDestroy_);
        for (Handle h : objects) {
            if (auto* o = static_cast<SceneObject*>(HandleTable::Lookup(h)))
                DestroyNow(*o);
        }
        objects.clear();
    }
    componentDestroyScratch_.clear();
    anyDestroyQueued_ = false;
    CompactLive();
}

// The pending and scratch lists swap buffers during a flush, so both sides of each pair need the
// room.
void ObjectRegistry::KeepDestroyListsReady() {
    for (std::vector<Handle>* list : {&pendingDestroy_, &destroyScratch_, &treeHandles_})
        list->reserve(objects_.size());
    treeScratch_.reserve(objects_.size());
    for (std::vector<Handle>* list : {&pendingComponentDestroy_, &componentDestroyScratch_})
        list->reserve(live_.size());
}

// Goes through the whole tree once per stage: mark everything, switch everything off, call
// OnDestroyed, then detach and free. No OnDestroyed therefore runs before the rest of the tree has
// been switched off.
void ObjectRegistry::DestroyNow(SceneObject& object) {
    // The tree's handles go on the end of a kept list and come off it at the end, so a destroy made from
    // an OnDestroyed below uses the list after them.
    std::vector<SceneObject*>& tree = treeScratch_;
    std::vector<Handle>& list = treeHandles_;
    // If the outer tree holds entries 0 to 2, a nested destroy starts at 3 and cuts the list back
    // to 3 when done, leaving the outer entries in place.
    const size_t first = list.size();
    tree.clear();
    CollectTree(object, tree);
    for (SceneObject* o : tree) {
        o->destroyPending_ = true;
        list.push_back(o->GetHandle());
        for (auto& c : o->components_)
            c->destroying_ = true;
    }
    const size_t end = list.size();
    auto& routines = Engine::Current().Routines();
    for (size_t k = first; k < end; ++k) {
        // Looked up again at each stage, since a callback may have freed the object.
        auto* o = static_cast<SceneObject*>(HandleTable::Lookup(list[k]));
        if (!o)
            continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            RefreshComponent(c);
            routines.StopAll(c);
        }
    }
    for (size_t k = first; k < end; ++k) {
        auto* o = static_cast<SceneObject*>(HandleTable::Lookup(list[k]));
        if (!o)
            continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.woken_)
                c.OnDestroyed();
        }
    }
    // Read before the list is cut back. The root is gone if a callback destroyed it, and then
    // there is nothing left to free.
    auto* root = static_cast<SceneObject*>(HandleTable::Lookup(list[first]));
    list.resize(first);
    if (!root)
        return;
    // Without this the surviving parent would keep a pointer to a freed transform.
    if (Transform* parent = root->transform_.parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root->transform_), siblings.end());
        root->transform_.parent_ = nullptr;
    }
    FreeTree(*root);
}

// Runs no lifecycle callbacks itself; DestroyNow has made them by now.
void ObjectRegistry::FreeTree(SceneObject& object) {
    // Children first; detach them so the parent's list is not walked while it shrinks.
    std::vector<Transform*> children;
    children.swap(object.transform_.children_);
    for (Transform* child : children) {
        child->parent_ = nullptr;
        FreeTree(child->GetObject());
    }
    for (auto& c : object.components_) {
        // Stopped once more, because an OnDestroyed may have started a routine after the earlier
        // stop.
        Engine::Current().Routines().StopAll(*c);
        if (c->liveIndex_ >= 0) {
            live_[size_t(c->liveIndex_)] = nullptr;
            liveDirty_ = true;
        }
    }
    int index = object.registryIndex_;
    SceneObject* last = objects_.back();
    // The last object fills the gap: removing B from A, B, C, D leaves A, D, C, with D now at
    // index 1. If the object is itself the last, it is written over itself and then popped.
    objects_[size_t(index)] = last;
    last->registryIndex_ = index;
    objects_.pop_back();
    delete &object;
}

// Closes the gaps and keeps wake order: a, null, b becomes a, b, and the liveIndex_ of b goes from
// 2 to 1. Places shift, so the caller lists must be rebuilt, and a walk of live_ must not be under
// way.
void ObjectRegistry::CompactLive() {
    if (!liveDirty_)
        return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r])
            continue;
        live_[r]->liveIndex_ = int(w);
        live_[w++] = live_[r];
    }
    live_.resize(w);
    liveDirty_ = false;
    callersStale_ = true;
}

// Stores places rather than pointers, so a component freed before the next rebuild shows up as
// null in live_.
void ObjectRegistry::RefreshCallers() {
    callersStale_ = false;
    stepCallers_.clear();
    frameCallers_.clear();
    for (size_t i = 0; i < live_.size(); ++i) {
        const Component* c = live_[i];
        if (c && (c->stepHooks_ & kHookPhysicsStep))
            stepCallers_.push_back(uint32_t(i));
        if (c && (c->stepHooks_ & kHookFrame))
            frameCallers_.push_back(uint32_t(i));
    }
}

void ObjectRegistry::DestroyScene(int sceneId) {
    std::vector<Handle> roots;
    for (SceneObject* o : objects_) {
        // Only roots are matched by scene; children go with their root whatever their own sceneId_
        // says.
        if (!o->transform_.Parent() && o->sceneId_ == sceneId)
            roots.push_back(o->GetHandle());
    }
    // Handles are collected first because DestroyNow reorders objects_ and its callbacks may free
    // other roots.
    for (Handle h : roots) {
        if (auto* o = static_cast<SceneObject*>(HandleTable::Lookup(h)))
            DestroyNow(*o);
    }
    FlushDestroys();
}

void ObjectRegistry::DestroyAll() {
    // Loops because an OnDestroyed may create new objects.
    while (!objects_.empty()) {
        std::vector<Handle> roots;
        for (SceneObject* o : objects_) {
            if (!o->transform_.Parent())
                roots.push_back(o->GetHandle());
        }
        for (Handle h : roots) {
            if (auto* o = static_cast<SceneObject*>(HandleTable::Lookup(h)))
                DestroyNow(*o);
        }
        // Queued requests can be dropped: whatever still exists is taken in the next round.
        pendingDestroy_.clear();
        pendingComponentDestroy_.clear();
    }
    anyDestroyQueued_ = false;
    live_.clear();
    callersStale_ = true;
    pendingFirstFrame_.clear();
    firstFramesDue_ = false;
}

bool ObjectRegistry::IsGoingAway(const Component& c) const {
    // Most frames queue no destroy at all: skip the walk up the parents then (one flag, as the walks ask
    // it once per component).
    return anyDestroyQueued_ && c.IsGoingAway();
}

void ObjectRegistry::RunFirstFrames() {
    if (!firstFramesDue_ || pendingFirstFrame_.empty())
        return;
    // Cleared before the callbacks, so that a component woken by one of them can set it again.
    firstFramesDue_ = false;
    const uint64_t frame = Frame();
    // Swapped with a kept buffer: components that wait (disabled, pooled) are put back every frame, and
    // neither list gives its capacity away.
    std::vector<Handle>& pending = firstFrameScratch_;
    pending.clear();
    pending.swap(pendingFirstFrame_);
    for (Handle h : pending) {
        auto* c = static_cast<Component*>(HandleTable::Lookup(h));
        // Freed and already started components drop out of the list here.
        if (!c || c->started_)
            continue;
        // One on its way out stays pending rather than dropped: a child taken out from under a destroyed
        // parent before the end of the frame lives on and still needs its first frame.
        if (c->wakeFrame_ >= frame || !c->on_ || IsGoingAway(*c)) {
            // Goes to the new list, in the same order, and is looked at again on a later call.
            pendingFirstFrame_.push_back(h);
            // Only one that is off waits for a RefreshComponent to say it is due; the others are due as
            // soon as the frame moves on or the destroy is carried out without them.
            if (c->on_)
                firstFramesDue_ = true;
            continue;
        }
        // The step and frame calls require started_, so this method has to run before them for a
        // component to get all three in one frame.
        c->started_ = true;
        c->OnFirstFrame();
    }
    pending.clear();
}

// Components woken during a call wait for the next one, as they would past the count of a walk of live_.
void ObjectRegistry::CallPhysicsStep() {
    if (callersStale_)
        RefreshCallers();
    // Fixed for this walk: a wake during it only marks the lists stale, and the rebuild waits for
    // the next call.
    const size_t count = stepCallers_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live_[stepCallers_[i]];
        if (c && c->on_ && c->started_ && !IsGoingAway(*c))
            c->OnPhysicsStep();
    }
}

void ObjectRegistry::CallFrame() {
    if (callersStale_)
        RefreshCallers();
    const size_t count = frameCallers_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live_[frameCallers_[i]];
        // Tested right before each call, so a component switched off or queued for destruction by
        // an earlier OnFrame is skipped in the same walk.
        if (c && c->on_ && c->started_ && !IsGoingAway(*c))
            c->OnFrame();
    }
}

// Walks live_ directly and does not ask for started_, so a component still waiting for its first
// frame is told as well.
void ObjectRegistry::CallAppPause(bool paused) {
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && c->on_)
            c->OnAppPause(paused);
    }
}

// Also reaches a component whose destroy is queued but not yet carried out, as long as it is on.
void ObjectRegistry::CallAppQuit() {
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && c->on_)
            c->OnAppQuit();
    }
}

}  // namespace ty
