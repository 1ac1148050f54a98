// CoursePlane: where a screen point lies on the course plane x = 0, seen through a camera. The store finds
// its spawn spot with it and the placement controller maps the pointer onto the course with it.
#pragma once

#include "engine/math/Math.h"

namespace ty {
class Camera;
}

namespace KestroGames::Tumbleyard {

// The camera's ray through `screenPoint` meets the plane x = 0 in front of the camera: true and the point
// (its x exactly 0). A ray along the plane or away from it: false, and `point` is the zero vector.
bool ScreenPointOnCoursePlane(const ty::Camera& camera, ty::Vec2 screenPoint, ty::Vec3& point);

}  // namespace KestroGames::Tumbleyard
