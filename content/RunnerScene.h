// RunnerScene: a runner demo level ("runner" in the build list) that shows the level kits at work. A rider
// on a board runs down a track, steered sideways by dragging; two rows of gates change its count; a moving
// platform carries it over a gap (miss it and the level is lost, the rider going limp); at the finish bar
// the crates it carries fall free, the board is thrown and the rider becomes a ragdoll launched, under slow
// motion, onto the multiplier staircase, whose step wins the level and shows the level-won page.
//
// The level starts itself after a moment on the main menu, so it plays headless just as in the window.
#pragma once

#include "engine/math/Math.h"

namespace content {

inline constexpr const char* kRunnerSceneName = "runner";

namespace RunnerLayout {
inline constexpr float kTrackHalfWidth = 5.0f;
inline constexpr float kGateRowOne = 10.0f;
inline constexpr float kGateRowTwo = 20.0f;
inline constexpr float kGapStart = 28.0f;
inline constexpr float kGapEnd = 36.0f;
inline constexpr float kFinishBar = 52.0f;
inline constexpr float kTrackEnd = 54.0f;
inline constexpr float kStaircaseStart = 56.0f;
inline constexpr float kRunSpeed = 8.0f;
// Layers of the level beside the course's own.
inline constexpr int kRunnerLayer = 13;
inline constexpr int kRunnerLookLayer = 14;
}  // namespace RunnerLayout

void BuildRunnerScene();

}  // namespace content
