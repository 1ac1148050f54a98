// BezierPath: cubic Bézier segments, each four control points; a point along a segment at t in 0..1.
#pragma once

#include <array>
#include <vector>

#include "engine/math/Math.h"

struct BezierPath {
    std::vector<std::array<ty::Vec3, 4>> segments;

    static ty::Vec3 Point(const std::array<ty::Vec3, 4>& c, float t);
};
