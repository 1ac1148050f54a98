// FollowMouse: an object that hangs under the pointer `distance` metres out from the main camera, turning
// to face the way it is being moved at `turnSpeed`, and at each press wobbles its scale by ±`wobbleAmount`
// for one period of a sine of `wobbleSpeed` radians a second. It stays put until a pointer shows up.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class FollowMouse : public ty::Component {
  public:
    float distance = 10.0f;
    float turnSpeed = 10.0f;
    float wobbleAmount = 0.1f;
    float wobbleSpeed = 25.0f;

    bool Wobbling() const { return wobbleTime_ >= 0.0f; }

    void OnWake() override;
    void OnFrame() override;

  private:
    ty::Vec3 baseScale_{1.0f};
    float wobbleTime_ = -1.0f;  // below 0: not wobbling
};
