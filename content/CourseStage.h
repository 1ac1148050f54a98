// CourseStage: what every view of the course plane shares — the course camera, the sun, the backdrop
// behind the plane, and the paint helper for plain materials.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace ty {
class Camera;
}

namespace content {

ty::MaterialRef Paint(const char* name, ty::Vec4 color, float shininess = 0.2f);
// The camera at the course layout's place, looking along +x at the plane x = 0, tagged "MainCamera".
ty::Camera& BuildCourseCamera();
void BuildCourseSun();
void BuildCourseBackdrop();

}  // namespace content
