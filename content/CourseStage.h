// CourseStage: what every view of the course plane shares — the course camera, the sun, the backdrop
// behind the plane, the invisible side walls, and the paint helper for plain materials.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace ty {
class Camera;
}

namespace content {

ty::MaterialRef Paint(const char* name, ty::Vec4 color, float shininess = 0.2f);
// A camera looking along +x at the plane x = 0 from `position`, tagged "MainCamera"; by default the
// course layout's overview.
ty::Camera& BuildCourseCamera();
ty::Camera& BuildCourseCamera(ty::Vec3 position, float fieldOfView);
void BuildCourseSun();
void BuildCourseBackdrop();
// "Wall left" (between the camera and the plane) and "Wall right", on layer "Wall", kWallHalfGap from the
// plane x = 0: they keep the figure and the coins near the plane. Presses pass through them.
void BuildCourseSideWalls();

}  // namespace content
