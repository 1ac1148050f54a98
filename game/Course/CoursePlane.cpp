/*
 * Solves the camera ray for x = 0 and refuses the cases that give no usable point.
 */
#include "game/Course/CoursePlane.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace KestroGames::Tumbleyard {

bool ScreenPointOnCoursePlane(const ty::Camera& camera, ty::Vec2 screenPoint, ty::Vec3& point) {
    point = ty::Vec3(0.0f);
    const ty::Ray ray = camera.ScreenRay(screenPoint);
    // A ray (nearly) along the plane meets it nowhere useful.
    if (std::abs(ray.direction.x) < 1e-6f)
        return false;
    // An origin at x = -10 with direction x 0.5 gives a distance of 20.
    const float distance = -ray.origin.x / ray.direction.x;
    // The negated comparison also rejects NaN.
    if (!(distance > 0.0f) || !std::isfinite(distance))
        return false;
    const ty::Vec3 hit = ray.At(distance);
    point = ty::Vec3(0.0f, hit.y, hit.z);
    return true;
}

}  // namespace KestroGames::Tumbleyard
