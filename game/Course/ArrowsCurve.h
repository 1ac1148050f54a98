// ArrowsCurve: a track of arrows that steers the figure along a path of waypoints. Every physics step a
// limb stays inside the trigger, the waypoint nearest the hips is found (the first of equals wins) and the
// limb and the hips get an impulse of `hitForce` towards the waypoint after it, its vertical part scaled by
// `yHitForce`. Once the hips are nearest the last waypoint the track lets go. No damage, no coins.
//
// Configuration: `waypoints` (transforms in path order; a missing one is passed over), `waypointDistance`
// (a squared distance: nearer than it, a waypoint counts as reached), `yHitForce`.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/Course/Obstacle.h"

namespace ty {
class Transform;
}

namespace KestroGames::Tumbleyard {

class ArrowsCurve : public Obstacle {
  public:
    // Shorter than this, the way to the waypoint has no direction.
    static constexpr float kLeastLength = 0.00001f;

    std::vector<ty::Ref<ty::Transform>> waypoints;
    int currentWaypointIndex = 0;
    bool isMoving = false;
    float waypointDistance = 1.0f;
    float yHitForce = 1.0f;

    // The base step, and a word in the log for a track with nowhere to steer to.
    void OnWake() override;
    void RagdollTrigger(ty::Collider& other) override;
    void RagdollTriggerExit(ty::Collider& other) override;
    void ApplyTuning(const ObstacleTuning& tuning) override;

    // The index of the waypoint nearest `point` (the first of equals), or -1 when there is none.
    int NearestWaypoint(const ty::Vec3& point) const;
    // The push a body at `from` gets towards `to`.
    ty::Vec3 PushTowards(const ty::Vec3& from, const ty::Vec3& to) const;
};

}  // namespace KestroGames::Tumbleyard
