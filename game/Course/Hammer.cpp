/*
 * Drives a two-phase swing from the physics step, with isReturning choosing the phase. The outward
 * phase turns at a constant rate and sets the flag at the limit, and contacts can set it sooner.
 * The return phase blends toward startRotation and clears the flag near the end.
 */
#include "game/Course/Hammer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

void Hammer::OnFirstFrame() {
    // Contact beginnings with the ground and other hazards turn the hammer back, placed or not.
    checkCollisionEnter = true;
    rb = Get<ty::RigidBody>();
    startRotation = GetObject().GetTransform().Rotation();
    started_ = true;
}

void Hammer::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    tuning.Read("swingSpeed", swingSpeed);
    tuning.Read("returnSpeed", returnSpeed);
    tuning.Read("maxSwingAngle", maxSwingAngle);
}

void Hammer::Turn(const ty::Quat& rotation) {
    ty::Transform& transform = GetObject().GetTransform();
    // The body moves there during the step, so it sweeps what it meets instead of jumping through it.
    if (rb && rb->IsActiveAndEnabled())
        rb->MoveKinematic(transform.Position(), rotation);
    else
        transform.SetRotation(rotation);
}

void Hammer::OnPhysicsStep() {
    // Until OnFirstFrame has stored the real start pose, startRotation is the identity, and the
    // swing would be measured from the wrong angle.
    if (!started_)
        return;
    const float dt = ty::Time::PhysicsStep();
    const ty::Quat current = GetObject().GetTransform().Rotation();
    if (!isReturning) {
        // The last step of a swing stops exactly at the largest angle instead of overshooting it.
        const float swung = ty::AngleBetween(current, startRotation);
        // With swingSpeed 5 and a step of 0.02 s the turn is 0.1 degrees. At 89.95 of 90 degrees
        // only 0.05 is left, so that is used.
        const float turn = std::min(swingSpeed * dt, std::max(0.0f, maxSwingAngle - swung));
        const ty::Quat next = ty::AngleAxis(-turn, ty::Vec3(1, 0, 0)) * current;
        Turn(next);
        // The small tolerance absorbs rounding, so a swing that ends a hair short of the limit
        // still turns back.
        if (ty::AngleBetween(next, startRotation) >= maxSwingAngle - 1e-3f)
            isReturning = true;
        return;
    }
    const float t = std::clamp(returnSpeed * dt, 0.0f, 1.0f);
    ty::Quat next = glm::normalize(glm::lerp(current, startRotation, t));
    const float left = ty::AngleBetween(next, startRotation);
    // Each step closes only a share of what is left, so the start is approached but hardly ever
    // met. Within one degree counts as home.
    if (left < 1.0f || next == startRotation)
        isReturning = false;
    Turn(next);
}

void Hammer::RagdollColliderHandling(const ty::Contact& collision) {
    ty::Vec3 n(0.0f);
    if (collision.PointCount() > 0) {
        const ty::Vec3 raw = collision.Point(0).normal;
        const float length = glm::length(raw);
        // A normal too short to normalise becomes zero, which gives no push instead of a division
        // by almost nothing.
        n = length < 0.00001f ? ty::Vec3(0.0f) : raw / length;
    }
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get()) {
        ty::RigidBody* hit = collision.otherCollider ? collision.otherCollider->AttachedBody() : nullptr;
        ragdoll->ApplyForces(-n * hitForce, hit ? hit : collision.otherBody, ty::ForceKind::VelocityChange);
    }
    isReturning = true;
}

void Hammer::Collision(const ty::Contact& /*collision*/) {
    // Only the contact that ends a swing asks for a sound; later ones during the return are
    // silent.
    if (!isReturning)
        PlaySound();
    isReturning = true;
}

void Hammer::CollisionExit() {
    error = false;
}

}  // namespace KestroGames::Tumbleyard
