/*
 * Probes for a step with pairs of rays and raises the transform a little in each physics step that
 * finds one. It changes height only, so the forward motion has to come from elsewhere.
 */
#include "game/LevelKit/StairClimb.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

void StairClimb::OnWake() {
    body_ = GetObject().Get<ty::RigidBody>();
    if (!body_)
        ty::Log::Warning("StairClimb on \"{}\" has no RigidBody; it climbs nothing", GetObject().Name());
}

bool StairClimb::StepAlong(const ty::Vec3& direction) const {
    const ty::Vec3 feet = GetTransform().Position() + ty::Vec3(0.0f, footLift, 0.0f);
    ty::RayHit hit;
    if (!ty::Physics::RayCast(ty::Ray{feet, direction}, hit, lowerReach, groundLayer, false))
        return false;
    const ty::Vec3 high = feet + ty::Vec3(0.0f, stepHeight, 0.0f);
    // A wall stops both rays and gives false. With the defaults the high ray runs 0.35 above the
    // origin, so a lower step stops only the low ray and gives true.
    return !ty::Physics::RayCast(ty::Ray{high, direction}, hit, upperReach, groundLayer, false);
}

void StairClimb::OnPhysicsStep() {
    climbing_ = false;
    if (!body_)
        return;
    ty::Transform& t = GetTransform();
    ty::Vec3 forward = t.Forward();
    ty::Vec3 right = t.Right();
    forward.y = 0.0f;
    right.y = 0.0f;
    // Facing straight up or down leaves no direction along the ground, and normalizing a zero
    // vector would give NaN.
    if (glm::length(forward) < 1e-4f)
        return;
    forward = glm::normalize(forward);
    right = glm::normalize(right);
    // The side directions lean about 56 degrees from forward (atan 1.5). The first one to find a
    // step ends the search, so the body rises once per step however many would match.
    for (const ty::Vec3& direction : {forward, glm::normalize(forward + right * kSideways),
                                      glm::normalize(forward - right * kSideways)}) {
        if (StepAlong(direction)) {
            climbing_ = true;
            break;
        }
    }
    // At 2 metres a second, a physics step of 0.02 s lifts the body by 0.04.
    if (climbing_)
        t.SetPosition(t.Position() + ty::Vec3(0.0f, stepSmooth * ty::Time::PhysicsStep(), 0.0f));
}
