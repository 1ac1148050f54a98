// StairClimb: lifts a physics body over small steps. Each physics step three pairs of rays look along its
// forward — straight ahead and turned to either side (1.5 sideways to 1 ahead): a low ray just above the
// feet that meets `groundLayer` within `lowerReach`, while the ray at `stepHeight` above it on the same line
// meets nothing within `upperReach`, means a step low enough to climb, and the body rises by `stepSmooth`
// metres a second.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ty {
class RigidBody;
}

class StairClimb : public ty::Component {
  public:
    static constexpr float kSideways = 1.5f;

    float stepHeight = 0.3f;
    float stepSmooth = 2.0f;
    float footLift = 0.05f;
    float lowerReach = 0.6f;  // from the body's origin; its radius and a little
    float upperReach = 0.7f;
    uint32_t groundLayer = 0;

    // Whether the last physics step found a step to climb.
    bool Climbing() const { return climbing_; }

    void OnWake() override;
    void OnPhysicsStep() override;

  private:
    bool StepAlong(const ty::Vec3& direction) const;

    ty::RigidBody* body_ = nullptr;
    bool climbing_ = false;
};
