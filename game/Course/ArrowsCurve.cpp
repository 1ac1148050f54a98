/*
 * Steers a touching limb by where the hips are on the path, not by where the limb is. The trigger
 * handler finds the waypoint nearest the hips, takes the one after it as the target and hands the
 * resulting impulse to the Ragdoll. No progress has to survive between steps, because
 * currentWaypointIndex is worked out again before it is used.
 */
#include "game/Course/ArrowsCurve.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

void ArrowsCurve::OnWake() {
    Obstacle::OnWake();
    if (waypoints.size() < 2)
        ty::Log::Warning(
            "arrow track '{}' has {} waypoints; it needs two or more to steer, so it pushes nothing",
            GetObject().Name(), waypoints.size());
}

int ArrowsCurve::NearestWaypoint(const ty::Vec3& point) const {
    int nearest = -1;
    // Starting at infinity lets the first present waypoint win; the strict comparison below then
    // keeps the earlier of two equals.
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const ty::Transform* waypoint = waypoints[i].Get();
        // A skipped entry still uses up its index, so the result stays valid for the whole list.
        if (!waypoint)
            continue;
        const ty::Vec3 d = waypoint->Position() - point;
        const float squared = glm::dot(d, d);
        if (squared < best) {
            best = squared;
            nearest = int(i);
        }
    }
    return nearest;
}

ty::Vec3 ArrowsCurve::PushTowards(const ty::Vec3& from, const ty::Vec3& to) const {
    const ty::Vec3 v = to - from;
    const float length = glm::length(v);
    // Dividing by a length of zero would put NaN into the impulse; a target this close gives no
    // push instead.
    const ty::Vec3 dir = length < kLeastLength ? ty::Vec3(0.0f) : v / length;
    // With hitForce 10 and yHitForce 0.5, a direction of (0, 0.6, 0.8) becomes (0, 3, 8).
    return {dir.x * hitForce, dir.y * hitForce * yHitForce, dir.z * hitForce};
}

void ArrowsCurve::RagdollTrigger(ty::Collider& other) {
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (!ragdoll || !ragdoll->hips)
        return;
    const ty::Vec3 hips = ragdoll->hips->GetObject().GetTransform().Position();
    const int nearest = NearestWaypoint(hips);
    if (nearest < 0)
        return;
    // Of four waypoints, nearest 1 steers to 2, while nearest 3 gives 4, which is past the end.
    currentWaypointIndex = nearest + 1;
    // Nearest the last waypoint, the figure is through: the track lets it go.
    if (currentWaypointIndex >= int(waypoints.size()))
        return;
    const ty::Transform* target = waypoints[size_t(currentWaypointIndex)].Get();
    if (!target)
        return;
    const ty::Vec3 v = target->Position() - hips;
    ragdoll->ApplyForces(PushTowards(hips, target->Position()), other.AttachedBody(), ty::ForceKind::Impulse);
    // Both sides are squared, so a waypointDistance of 4 means within 2 units.
    if (glm::dot(v, v) < waypointDistance) {
        // Reached: on to the next one (the nearest is looked up afresh on the next step anyway).
        ++currentWaypointIndex;
        if (currentWaypointIndex >= int(waypoints.size())) {
            currentWaypointIndex = 0;
            isMoving = false;
        }
    }
}

void ArrowsCurve::RagdollTriggerExit(ty::Collider& /*other*/) {
    isMoving = false;
}

void ArrowsCurve::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    tuning.Read("waypointDistance", waypointDistance);
    tuning.Read("yHitForce", yHitForce);
}

}  // namespace KestroGames::Tumbleyard
