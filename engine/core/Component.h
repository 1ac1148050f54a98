// Component: a piece of behaviour attached to a scene object. The engine calls its hooks at fixed moments
// of the frame (see docs/ARCHITECTURE.md for the order); every component can be switched on and off.
//
// Copying: Clone copies a component with its copy constructor, so configured fields come along and Refs
// into the copied hierarchy are re-pointed. A component that holds something uncopyable writes its own
// copy constructor that copies its configuration.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace ty {

class SceneObject;
class Transform;
class Collider;
struct Contact;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& GetObject() const { return *owner_; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True between OnEnabled and OnDisabled: awake, enabled, and the object active in its tree.
    bool IsActiveAndEnabled() const { return on_; }
    bool HasWoken() const { return woken_; }
    // The contact and trigger hooks this component's type overrides (ContactHook bits).
    uint8_t ContactHooks() const { return contactHooks_; }
    // True once a destroy of this component or of its object (or a parent) is queued: it gets no more
    // first frame, frames, physics steps, contacts or presses, only its OnDisabled and OnDestroyed.
    bool IsGoingAway() const;
    // The part of IsGoingAway that is this component's own: a destroy of the component itself is queued or
    // running. For callers that have already asked the object (once, rather than per component).
    bool IsOwnDestroyQueued() const { return destroyQueued_ || destroying_; }
    // Whether a routine this component started is still running.
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Finding components, forwarded to the object.
    template <typename T>
    T* Get() const;
    template <typename T>
    T* FindInParents() const;
    template <typename T>
    T* FindInChildren(bool includeInactive = false) const;

    // Routines run until they finish, are stopped, or the object is deactivated or destroyed. The first
    // part of the routine runs at once, up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls `call` after `seconds` of game time (a routine underneath, so it obeys the same rules).
    RoutineHandle CallLater(float seconds, std::function<void()> call);

    // Lifecycle hooks.
    virtual void OnWake() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}

    // Physics hooks, called on the components of a collider's object and of its body's object.
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}
    // The primary pointer was pressed on a collider of this object.
    virtual void OnPressed() {}

    // Engine notifications for components that mirror their object into a subsystem (colliders).
    virtual void OnLayerChanged() {}
    virtual void OnParentChanged() {}

  private:
    friend class SceneObject;
    friend class ObjectRegistry;
    using Copier = std::unique_ptr<Component> (*)(const Component&);

    void Refresh();

    SceneObject* owner_ = nullptr;
    Copier copier_ = nullptr;
    bool enabled_ = true;
    bool woken_ = false;
    bool on_ = false;
    bool started_ = false;
    bool destroying_ = false;
    uint8_t contactHooks_ = 0;
    uint8_t stepHooks_ = 0xFF;  // StepHooksOf the type; all until Add says otherwise
    bool destroyQueued_ = false;
    uint64_t wakeFrame_ = 0;
    int liveIndex_ = -1;
    int routineCount_ = 0;
    friend class RoutineScheduler;
};

}  // namespace ty
