// CourseScene: a course — a start platform at the top left of the course plane, ramps down to a landing
// floor, invisible side walls, the course camera and the wallet and score interface. The five courses
// differ in their look and ramps (data/courses.json, content/CourseLook); CourseLayout holds what they
// share and the first course's start and camera.
#pragma once

#include <string>

#include "engine/math/Math.h"

namespace content {

// The first course's scene; course n after it is "course<n>" (course1 … course4).
inline constexpr const char* kCourseSceneName = "course";
std::string CourseSceneName(int course);

struct CourseLayout {
    static ty::Vec3 FigureStart() { return {0.0f, 15.0f, -5.5f}; }
    // The whole course from the front; the hazards scene's shelves stand in this view.
    static ty::Vec3 OverviewCameraPosition() { return {-30.0f, 8.0f, 0.0f}; }
    static constexpr float kOverviewFieldOfView = 50.0f;
    // The course opens close on the figure, in line with it and following it down: at this distance and
    // lens the figure stands about a ninth of a portrait screen tall. Zooming out to kCameraWidestView shows
    // the whole course.
    static ty::Vec3 CameraPosition() { return {-30.0f, FigureStart().y + 1.0f, FigureStart().z}; }
    static constexpr float kCameraFieldOfView = 30.0f;
    static constexpr float kCameraNarrowestView = 15.0f;
    static constexpr float kCameraWidestView = 80.0f;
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

// `course` is the scene's place among the courses, 0 for the first.
void BuildCourseScene(int course);

}  // namespace content
