// RotateMultiple: turns several objects at once, each `degreesPerSecond` about its local axes, times `speed`.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class RotateMultiple : public ty::Component {
  public:
    std::vector<ty::Ref<ty::Transform>> objects;
    ty::Vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};
    float speed = 1.0f;

    void OnFrame() override;
};
