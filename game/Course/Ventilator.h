// Ventilator: a fan whose wind (a trigger) pushes every part of the figure inside it, and the hips with
// each, with a steady force along the wind's direction every physics step. It never hits: no damage, no
// coins, no cool-down. Its wind is no placement check either: what stands in it never raises `error`
// (solid contacts of the housing and trigger exits count as for every hazard).
//
// Configuration: `windField`, whose up axis is the wind's direction; `hitForce` is the force.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/Course/Obstacle.h"

namespace ty {
class Transform;
}

namespace KestroGames::Tumbleyard {

class Ventilator : public Obstacle {
  public:
    ty::Ref<ty::Transform> windField;

    // The wind replaces the base's trigger handling: a push, and nothing else.
    void OnTriggerBegin(ty::Collider& other) override;
    void OnTriggerStay(ty::Collider& other) override;
    // The last time the figure came into the wind (the run reports count visits, as it never hits).
    float LastActionTime() const override { return visitStartedAt_; }

  private:
    void Blow(ty::Collider& other);

    float visitStartedAt_ = -1.0e6f;
    // The physics step of the last push; a push after a step without one starts a new visit.
    uint64_t lastPushStep_ = 0;
    bool pushedBefore_ = false;
};

}  // namespace KestroGames::Tumbleyard
