// LerpMultipleWaypoints: carries its object along a Waypoints list leg by leg at `speed`, and at 90 % of a
// leg already turns onto the next one (so corners are cut smoothly). Loops around the list, or with `loop`
// off stops on the last point.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/LevelKit/Waypoints.h"

class LerpMultipleWaypoints : public ty::Component {
  public:
    static constexpr float kNextLegAt = 0.9f;

    ty::Ref<Waypoints> waypoints;
    float speed = 5.0f;  // units per second
    bool loop = true;

    void OnEnabled() override;
    void OnFrame() override;
    // Starts again from where the object stands, towards the first waypoint.
    void Restart();

    // The waypoint the current leg runs to.
    int Target() const { return target_; }
    bool Arrived() const { return arrived_; }

  private:
    void StartLeg(int target);

    ty::Vec3 from_{0.0f};
    int target_ = 0;
    float progress_ = 0.0f;  // 0..1 along the current leg
    bool arrived_ = false;
    bool started_ = false;
};
