/*
 * Connects a component to the engine's registry and routine scheduler, which do the actual work.
 * Switching a component on or off goes through Refresh, and CallLater is built on StartRoutine, so
 * it is refused under the same conditions.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace ty {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Before the component has woken only the flag is stored; no hooks are due yet.
    if (woken_)
        Refresh();
}

void Component::Refresh() {
    Engine::Current().Objects().RefreshComponent(*this);
}

bool Component::IsGoingAway() const {
    return destroyQueued_ || destroying_ || (owner_ && owner_->IsGoingAway());
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return Engine::Current().Routines().IsRunning(handle, *this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Routines are stepped only for objects active in their tree: one started on an inactive object would
    // sit there forever, so it is refused.
    if (!owner_ || !owner_->IsActiveInTree() || destroying_)
        return {};
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(*this);
}

namespace {
// Both parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle by the time the wait is over.
Routine CallAfter(float seconds, std::function<void()> call) {
    co_await Seconds(seconds);
    call();
}
}  // namespace

RoutineHandle Component::CallLater(float seconds, std::function<void()> call) {
    return StartRoutine(CallAfter(seconds, std::move(call)));
}

}  // namespace ty
