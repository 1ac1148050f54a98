// MovingPlatform: slides to and fro along `movingVector`, turning back at ±maxDeltaMovement from where it
// started. A speed below 1 (unset in scene data) becomes a random 1 to 15 with a random sign, so platforms
// left at the default do not all move in step. Moves by its transform, so a kinematic body on it carries
// what stands on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class MovingPlatform : public ty::Component {
  public:
    static constexpr float kRandomSpeedLow = 1.0f;
    static constexpr float kRandomSpeedHigh = 15.0f;

    ty::Vec3 movingVector{1.0f, 0.0f, 0.0f};
    float maxDeltaMovement = 2.0f;
    float speed = 0.0f;  // units per second along movingVector

    void OnWake() override;
    void OnFrame() override;

    // How far along movingVector the platform stands from its start.
    float Offset() const { return offset_; }

  private:
    ty::Vec3 start_{0.0f};
    float offset_ = 0.0f;
};
