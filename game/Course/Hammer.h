// Hammer: swings about the world x axis (the normal of the course plane) until it has turned
// `maxSwingAngle` from where it started, or until it meets the ground, an obstacle or the figure, then
// eases back to its start and swings again.
//
// Configuration: `swingSpeed` (degrees per second), `returnSpeed` (the share of the remaining turn
// closed per second), `maxSwingAngle` (degrees), the base's `hitForce` (the velocity change given to the
// struck limb, against the contact normal). The hammer's kinematic body is on its own object, so the
// contacts of handle and head reach this component.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/Course/Obstacle.h"

namespace ty {
class RigidBody;
}

namespace KestroGames::Tumbleyard {

class Hammer : public Obstacle {
  public:
    float swingSpeed = 5.0f;
    float returnSpeed = 2.0f;
    float maxSwingAngle = 90.0f;
    ty::Ref<ty::RigidBody> rb;
    ty::Quat startRotation = ty::IdentityRotation();
    bool isReturning = false;

    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void RagdollColliderHandling(const ty::Contact& collision) override;
    using Obstacle::RagdollColliderHandling;
    void Collision(const ty::Contact& collision) override;
    void CollisionExit() override;
    void ApplyTuning(const ObstacleTuning& tuning) override;

  private:
    void Turn(const ty::Quat& rotation);
    bool started_ = false;
};

}  // namespace KestroGames::Tumbleyard
