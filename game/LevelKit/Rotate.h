// Rotate: turns its object continuously, `degreesPerSecond` about each local axis, times `speed`.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Rotate : public ty::Component {
  public:
    ty::Vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};
    float speed = 1.0f;

    void OnFrame() override;
};
