// CourseScene: the first course — a start platform at the top left of the course plane, fixed ramps down
// to a landing floor, invisible side walls, the course camera and the wallet and score interface.
#pragma once

#include "engine/math/Math.h"

namespace content {

inline constexpr const char* kCourseSceneName = "course";

struct CourseLayout {
    static ty::Vec3 FigureStart() { return {0.0f, 15.0f, -5.5f}; }
    static ty::Vec3 CameraPosition() { return {-30.0f, 8.0f, 0.0f}; }
    static constexpr float kCameraFieldOfView = 50.0f;
    static constexpr float kFloorTop = 0.0f;
    // Where the start platform ends and ramp 1 begins (z): a limp figure pushed past it drops onto the ramp.
    static constexpr float kStartPlatformEdge = -4.75f;
    // The velocity change of every launch along +z, in m/s. It is given to the hips alone, so the whole
    // figure leaves at a fraction of it; less than about 9 often leaves it lying at the platform's edge.
    static constexpr float kLaunchPower = 12.0f;
    // Half the distance between the side walls: figure and coins stay within it of the plane x = 0. It is
    // a little less than the ramps' half width (0.8), so no limb hangs over a ramp's edge where it could
    // catch on a hazard standing beside the ramp (the open press plates).
    static constexpr float kWallHalfGap = 0.75f;
};

void BuildCourseScene();

}  // namespace content
