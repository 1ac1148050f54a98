// CourseLook: what makes one course look and play like itself — its colours (ramps, start platform, landing
// ground, sky, backdrop, sunlight), its ramps (how many, where, how long, how steep), where the figure
// starts, how far the camera may pan, and the price of moving on to the next course. Read from
// data/courses.json, one entry per course scene in build order.
//
// Ranges (a value outside its range, of the wrong type or not finite is logged with the file, the course
// and the field, and that course's default stays; the defaults are the first course's look):
//   price                 whole number 1 .. 10,000,000 money units
//   colours.*             three or four numbers, each 0 .. 1 (red, green, blue, opacity)
//   light.intensity       0 .. 4
//   start                 [height, z]: height 2 .. 30 m, z -20 .. 20 m
//   startPlatformEdge     z of the platform's front edge, 0.2 .. 4 m ahead of the start
//   ramps                 1 .. 8 ramps, each {y, z, length, tilt}: y -5 .. 40 m, z -20 .. 20 m,
//                         length 1 .. 20 m, tilt -60 .. 60 degrees (about the course's x axis);
//                         a list with any bad ramp keeps the default ramps whole
//   cameraZLimits         [least, most] z the camera pans to, -100 .. 100 m, least below most, holding the
//   start
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace content {

struct RampLook {
    float y = 0.0f;  // centre height
    float z = 0.0f;  // centre along the course
    float length = 7.5f;
    float tilt = 30.0f;  // degrees about x; positive runs down towards +z

    // The ramp's frame on the course plane: its centre, its turn (the tilt about x), the direction along
    // it (its own +z, downhill when the tilt is positive) and out of its top face.
    ty::Vec3 Centre() const { return {0.0f, y, z}; }
    ty::Quat Turn() const;
    ty::Vec3 Along() const;
    ty::Vec3 Up() const;
    // The end a figure arrives at: the higher one.
    ty::Vec3 UpperEnd() const;
    // The end it leaves by.
    ty::Vec3 Downhill() const;
};

struct CourseLook {
    std::string name = "Meadow";
    int price = 25000;
    ty::Vec4 rampColor{0.78f, 0.56f, 0.34f, 1.0f};
    ty::Vec4 startColor{0.55f, 0.58f, 0.64f, 1.0f};
    ty::Vec4 groundColor{0.42f, 0.64f, 0.38f, 1.0f};
    ty::Vec4 skyColor{0.62f, 0.76f, 0.9f, 1.0f};
    ty::Vec4 backdropColor{0.7f, 0.8f, 0.9f, 1.0f};
    ty::Vec3 lightColor{1.0f, 0.96f, 0.9f};
    float lightIntensity = 0.9f;
    ty::Vec3 figureStart{0.0f, 15.0f, -5.5f};
    float startPlatformEdge = -4.75f;
    std::vector<RampLook> ramps{
        {12.5f, -1.5f, 7.5f, 30.0f}, {8.3f, 1.5f, 7.5f, -30.0f}, {4.1f, -1.5f, 7.5f, 30.0f}};
    ty::Vec2 cameraZLimits{-12.0f, 30.0f};

    // The course camera's opening place: level with the figure, a little above it.
    ty::Vec3 CameraPosition() const;
};

std::filesystem::path CoursesFile();
// Every course's look, one per course scene; a course missing from the file (or the whole file) takes the
// defaults, with a warning.
std::vector<CourseLook> LoadCourseLooks(const std::filesystem::path& file = CoursesFile());
// Course `course`'s look; an index outside the course scenes is logged and gets the first course's.
CourseLook LoadCourseLook(int course, const std::filesystem::path& file = CoursesFile());

}  // namespace content
