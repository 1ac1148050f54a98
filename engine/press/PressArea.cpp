/*
 * Joins the running engine's press list while the area is switched on, and finds where a ray
 * enters the box by clipping it against three pairs of planes.
 */
#include "engine/press/PressArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/press/PressRouter.h"

namespace ty {

void PressArea::OnEnabled() {
    if (PressRouter* router = PressRouter::Find())
        router->Join(*this);
}

void PressArea::OnDisabled() {
    if (PressRouter* router = PressRouter::Find())
        router->Leave(*this);
}

std::optional<float> PressArea::RayDistance(const Ray& ray) const {
    // In the box's own frame the ray is still o + t·d with the same t, so the slabs give world distances.
    const Mat4 toLocal = GetTransform().WorldToLocal();
    const Vec3 origin = Vec3(toLocal * Vec4(ray.origin, 1.0f)) - center_;
    const Vec3 direction = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    const Vec3 half = 0.5f * size_;
    // Starting at 0 turns a box behind the origin into a miss. With half 0.5, origin z -2 and
    // direction z 1, the slab spans 1.5 to 2.5, so 1.5 is returned.
    float enter = 0.0f, leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to these planes the ray cannot cross them: it either starts outside and misses,
        // or this axis sets no bound.
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (std::fabs(origin[axis]) > half[axis])
                return std::nullopt;
            continue;
        }
        float t0 = (-half[axis] - origin[axis]) / direction[axis];
        float t1 = (half[axis] - origin[axis]) / direction[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return std::nullopt;
    }
    if (!std::isfinite(enter))
        return std::nullopt;
    return enter;
}

}  // namespace ty
