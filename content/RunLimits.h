// RunLimits: how long a run may last and where the figure may go, from data/run-limits.json. A figure
// still out on its run `heldRunSeconds` of game time after its launch, or whose hips leave the course
// box, is put back as at a normal run end (Ragdoll counts both). A course scene reads the file once and
// gives the same limits to the figure and to its save (which accepts hazards inside the box).
//
// Ranges (a value outside its range, of the wrong type or not finite is logged with the file and the
// field, and the default is used):
//   heldRunSeconds      5 .. 3600 game seconds                      (default 60)
//   courseBounds.min    three numbers, each -1000 .. 1000 metres    (default -3, -20, -30)
//   courseBounds.max    three numbers, each -1000 .. 1000 metres    (default 3, 40, 40)
//   the box must be wider than 0 on every axis and hold the figure's start, or both corners take their
//   defaults (a box without the start would put the figure back for ever).
#pragma once

#include <filesystem>

#include "engine/math/Math.h"

class Ragdoll;

namespace content {

struct RunLimits {
    float heldRunSeconds = 60.0f;
    ty::Vec3 boundsMin{-3.0f, -20.0f, -30.0f};
    ty::Vec3 boundsMax{3.0f, 40.0f, 40.0f};
};

// data/run-limits.json, or the file chosen with UseRunLimitsFile.
std::filesystem::path RunLimitsFile();
// Tests choose their own file; an empty path goes back to the shipped one.
void UseRunLimitsFile(std::filesystem::path file);
// A missing file gives the defaults with a warning; bad fields are logged and keep their defaults.
// `start` is where the figure starts, which the box must hold.
RunLimits LoadRunLimits(const ty::Vec3& start, const std::filesystem::path& file = RunLimitsFile());
void ApplyRunLimits(const RunLimits& limits, Ragdoll& ragdoll);

}  // namespace content
