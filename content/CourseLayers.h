// CourseLayers: the physics layers of a course and which of them meet.
//
//   0 Default   6 Ground   7 Obstacle   8 Ragdoll   9 IgnoreRagdoll   10 InverseIgnoreRagdoll
//   11 Coin     12 Wall
//
// Coins meet neither each other nor the figure (piled coins never sleep and would push the figure);
// "IgnoreRagdoll" meets everything but the figure, "InverseIgnoreRagdoll" only the figure; walls keep the
// figure and the coins near the course plane and meet nothing else.
#pragma once

#include <cstdint>

namespace content {

namespace CourseLayer {
inline constexpr int Ground = 6;
inline constexpr int Obstacle = 7;
inline constexpr int Ragdoll = 8;
inline constexpr int IgnoreRagdoll = 9;
inline constexpr int InverseIgnoreRagdoll = 10;
inline constexpr int Coin = 11;
inline constexpr int Wall = 12;
}  // namespace CourseLayer

// The layers a press on the course can land on: all but the invisible side walls, which stand between the
// camera and everything on the course plane, and the coins, which fly in front of the hazards they came from.
inline constexpr uint32_t kPressableLayers = ~((1u << CourseLayer::Wall) | (1u << CourseLayer::Coin));

// Names the layers, sets the collision matrix on the running engine and, for the running scene, narrows
// the press router's layers to kPressableLayers.
void DefineCourseLayers();

// The layer named `name`; when none is, defines it at `index` — unless that index already has another name,
// which is logged (naming `what` would be wrong) and answered with layer 0.
int EnsureLayer(int index, const char* name, const char* what);

}  // namespace content
