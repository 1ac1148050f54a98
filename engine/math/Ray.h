// Ray: a half-line from an origin along a unit direction, as cameras make them and ray casts take them.
#pragma once

#include "engine/math/Math.h"

namespace ty {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace ty
