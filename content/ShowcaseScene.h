// ShowcaseScene: one scene that shows everything the engine can draw — every procedural mesh, a fading
// material, sun shadows, particles, a line, the coil spring at several blend weights, a picture rendered
// from a template, and a carpet of 300 spinning coins drawn instanced (the window benchmark's load).
// `tumbleyard --scene showcase` opens it; tests and the benchmark load the same scene. Press V for a
// close-up through a virtual camera.
#pragma once

#include "engine/math/Math.h"

namespace content {

inline constexpr const char* kShowcaseSceneName = "showcase";

// Known places of the scene, for tests that check its pixels.
struct ShowcaseLayout {
    static constexpr float kCameraFieldOfView = 40.0f;
    static ty::Vec3 CameraPosition() { return {-13.0f, 5.5f, 0.0f}; }
    static ty::Vec3 CameraTarget() { return {0.0f, 2.8f, 0.0f}; }
    static ty::Vec3 LightDirection() { return glm::normalize(ty::Vec3(0.55f, -0.65f, 0.5f)); }
    static ty::Vec4 SkyColor() { return {0.56f, 0.74f, 0.9f, 1.0f}; }
    // Two boxes of the same chalk material: one in the sun, one under a slab that shades it. These are
    // the centres of their faces towards the camera.
    static ty::Vec3 LitBoxFace() { return {-0.5f, 3.3f, -1.6f}; }
    static ty::Vec3 ShadedBoxFace() { return {-0.5f, 1.8f, 1.6f}; }
    // The middle of the card that shows the picture rendered from the saw template.
    static ty::Vec3 PictureCentre() { return {0.0f, 3.3f, 1.6f}; }
    static constexpr int kCoins = 300;
};

void BuildShowcaseScene();

}  // namespace content
