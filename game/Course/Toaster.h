// Toaster: the figure dropping into the slot is burnt and held there; the tray sinks while the toast
// animation plays, and when it ends (ToasterAnimationHelper hands over its end event) a ding sounds and the
// tray pops the figure back out. Solid contacts never hit; the slot's trigger hits by the base rule.
//
// Configuration: `anim` (the AnimationController with the trigger "toast"), `moveUpRigidbody` (the tray's
// kinematic body), `upStartPos` / `upEndPos` (the tray's two positions), `buttonMoveTime`, `dingSound`.
// While toasting, the figure does not reset by itself; a toaster switched off or removed mid-toast lets
// go of the figure at once, so the run never stops for good. A toast starts when the figure comes into the
// slot: a figure still lying in it when a toast is over takes the base hits but is not toasted again until
// it has left (or been reset), so it can come to rest and the cycle goes on.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/Course/Obstacle.h"

namespace ty {
class AnimationController;
class AudioSource;
class RigidBody;
class Transform;
}  // namespace ty

namespace KestroGames::Tumbleyard {

class Toaster : public Obstacle {
  public:
    static constexpr const char* kToastTrigger = "toast";

    ty::Ref<ty::AnimationController> anim;
    ty::Ref<ty::RigidBody> moveUpRigidbody;
    ty::Ref<ty::Transform> upStartPos;
    ty::Ref<ty::Transform> upEndPos;
    float buttonMoveTime = 0.25f;
    bool isToasting = false;
    ty::RoutineHandle toastingCoro{};
    ty::Ref<ty::AudioSource> dingSound;
    ty::Vec3 forceVector{0.0f, 1.0f, 1.0f};
    float toastingTime = 0.0f;

    void RagdollCollision(const ty::Contact& collision) override;
    void RagdollTrigger(ty::Collider& other) override;
    void RagdollTriggerExit(ty::Collider& other) override;
    void OnTriggerBegin(ty::Collider& other) override;
    void CollisionExit() override;
    void ResetRagdoll() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void ApplyTuning(const ObstacleTuning& tuning) override;

    // The end of the toast animation: stop lowering, ding, pop the figure out.
    void ToastEnd();

  private:
    ty::Routine Toasting();
    ty::Routine PopUp();
    void MoveTray(float share, bool down);
    void LetGo();

    // Parts of the figure inside the slot's trigger, and whether the last toast ended with some there.
    int partsInside_ = 0;
    bool waitingForLeave_ = false;
};

}  // namespace KestroGames::Tumbleyard
