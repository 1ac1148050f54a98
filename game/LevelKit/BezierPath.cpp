/*
 * Weights the four control points by cubic Bernstein terms, which sum to one.
 */
#include "game/LevelKit/BezierPath.h"

ty::Vec3 BezierPath::Point(const std::array<ty::Vec3, 4>& c, float t) {
    const float u = 1.0f - t;
    return c[0] * (u * u * u) + c[1] * (3.0f * u * u * t) + c[2] * (3.0f * u * t * t) + c[3] * (t * t * t);
}
