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
    // The velocity change of every launch along +z, in m/s.
    static constexpr float kLaunchPower = 6.0f;
    // Half the distance between the side walls: figure and coins stay within it of the plane x = 0.
    static constexpr float kWallHalfGap = 0.9f;
};

void BuildCourseScene();

}  // namespace content
