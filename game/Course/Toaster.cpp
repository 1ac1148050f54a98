/*
 * Takes the figure through one toast at a time. The slot's trigger starts it: the figure is burnt,
 * its resetting is blocked and a routine lowers the tray. That routine does not end the toast; a
 * call from outside does, and starts a second routine that raises the tray, waits and gives
 * resetting back. A count of the parts in the slot decides whether the figure must leave before
 * the next toast.
 */
#include "game/Course/Toaster.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/AnimationController.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

void Toaster::RagdollCollision(const ty::Contact& /*collision*/) {
    // The shell only holds the figure; the slot's trigger is what hurts.
}

void Toaster::RagdollTrigger(ty::Collider& other) {
    // Called before the checks, so the base's handling goes on during a toast and while the figure
    // still has to leave.
    Obstacle::RagdollTrigger(other);
    // A figure left lying in the slot would otherwise be toasted again the moment a toast ends, and never
    // reset: it has to leave first.
    if (isToasting || waitingForLeave_)
        return;
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (!ragdoll)
        return;
    isToasting = true;
    ragdoll->Burn();
    ragdoll->stopResetting = true;
    // An empty handle means no lowering has been started since the last ToastEnd.
    if (toastingCoro != ty::RoutineHandle{})
        StopRoutine(toastingCoro);
    toastingCoro = StartRoutine(Toasting());
}

void Toaster::MoveTray(float share, bool down) {
    if (!moveUpRigidbody || !upStartPos || !upEndPos)
        return;
    const ty::Vec3 from = down ? upStartPos->Position() : upEndPos->Position();
    const ty::Vec3 to = down ? upEndPos->Position() : upStartPos->Position();
    // The clamp keeps the last step on the end point: with a move time of 0.25 s and frames of 0.1
    // s the shares are 0.4, 0.8 and 1.2, the last taken as 1.
    moveUpRigidbody->MoveKinematic(from + (to - from) * ty::Clamp01(share),
                                   moveUpRigidbody->GetObject().GetTransform().Rotation());
}

ty::Routine Toaster::Toasting() {
    if (anim)
        anim->SetTrigger(kToastTrigger);
    const float length = buttonMoveTime > 0.0f ? buttonMoveTime : 0.0001f;
    for (float elapsed = 0.0f; elapsed < length;) {
        elapsed += ty::Time::Delta();
        MoveTray(elapsed / length, true);
        co_await ty::EndOfFrame();
    }
    co_await ty::NextPhysicsStep();
}

void Toaster::ToastEnd() {
    // Lowering may still be running if the end comes early; left alone, it and PopUp would pull
    // the tray in opposite directions.
    if (toastingCoro != ty::RoutineHandle{})
        StopRoutine(toastingCoro);
    toastingCoro = {};
    if (dingSound)
        dingSound->Play();
    StartRoutine(PopUp());
}

ty::Routine Toaster::PopUp() {
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get())
        ragdoll->SetKinematic(false);
    const float length = buttonMoveTime > 0.0f ? buttonMoveTime : 0.0001f;
    for (float elapsed = 0.0f; elapsed < length;) {
        elapsed += ty::Time::Delta();
        MoveTray(elapsed / length, false);
        co_await ty::EndOfFrame();
    }
    // The tray is already up here. isToasting stays set through this second, so the figure on its
    // way out cannot start another toast.
    co_await ty::Seconds(1.0);
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get())
        ragdoll->stopResetting = false;
    isToasting = false;
    waitingForLeave_ = partsInside_ > 0;
}

void Toaster::OnTriggerBegin(ty::Collider& other) {
    Obstacle::OnTriggerBegin(other);
    if (IsRagdoll(other.GetObject()))
        ++partsInside_;
}

void Toaster::RagdollTriggerExit(ty::Collider& other) {
    Obstacle::RagdollTriggerExit(other);
    // An exit can arrive for a part that was never counted, as OnEnabled sets the count to 0; the
    // floor keeps later counts right.
    partsInside_ = std::max(0, partsInside_ - 1);
    if (partsInside_ == 0)
        waitingForLeave_ = false;
}

void Toaster::ResetRagdoll() {
    isToasting = false;
    waitingForLeave_ = false;
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get())
        ragdoll->stopResetting = false;
}

void Toaster::CollisionExit() {
    error = false;
}

void Toaster::LetGo() {
    // A toaster that goes away mid-toast would otherwise hold the figure from resetting for good.
    if (!isToasting)
        return;
    // Clearing the flag makes a second call do nothing, so being disabled and then destroyed
    // releases the figure once. The check above also leaves the figure alone when this toaster is
    // not holding it.
    isToasting = false;
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get()) {
        ragdoll->stopResetting = false;
        ragdoll->SetKinematic(false);
    }
}

void Toaster::OnEnabled() {
    Obstacle::OnEnabled();
    // Trigger beginnings and ends were not heard while switched off: count afresh.
    partsInside_ = 0;
    waitingForLeave_ = false;
}

void Toaster::OnDisabled() {
    Obstacle::OnDisabled();
    LetGo();
}

void Toaster::OnDestroyed() {
    LetGo();
}

void Toaster::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    tuning.Read("buttonMoveTime", buttonMoveTime);
}

}  // namespace KestroGames::Tumbleyard
