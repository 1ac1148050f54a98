// CourseStage: what every view of the course plane shares — the course camera, the sun, the backdrop
// behind the plane (both in a course's colours), the invisible side walls, and the paint helper for plain
// materials.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace ty {
class Camera;
}

namespace content {

struct CourseLook;

ty::MaterialRef Paint(const char* name, ty::Vec4 color, float shininess = 0.2f);
// A camera looking along +x at the plane x = 0 from `position`, tagged "MainCamera"; by default the
// course layout's overview.
ty::Camera& BuildCourseCamera();
ty::Camera& BuildCourseCamera(ty::Vec3 position, float fieldOfView);
// The sun and the backdrop in the first course's colours, or in a course's own.
void BuildCourseSun();
void BuildCourseSun(const CourseLook& look);
void BuildCourseBackdrop();
// The backdrop grows with a course's start height, so a tall course has no gap above its sky wall.
void BuildCourseBackdrop(const CourseLook& look);
// "Wall left" (between the camera and the plane) and "Wall right", on layer "Wall", kWallHalfGap from the
// plane x = 0: they keep the figure and the coins near the plane. Presses pass through them.
void BuildCourseSideWalls();

}  // namespace content
