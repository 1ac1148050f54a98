// ShowcaseScene: one scene that shows everything the engine can draw — every procedural mesh, a fading
// material, sun shadows, particles, a line, the coil spring at several blend weights, a picture rendered
// from a template, 300 coins in stacks drawn instanced (the window benchmark's load), an animator clip,
// a tween, and an interface panel with every widget: text, a button, a toggle, a slider, a radially
// filled image and a scrolling list of pictures.
// `tumbleyard --scene showcase` opens it; tests and the benchmark load the same scene. Press V for a
// close-up through a virtual camera.
#pragma once

#include "engine/math/Math.h"

namespace content {

inline constexpr const char* kShowcaseSceneName = "showcase";

// Known places of the scene, for tests that check its pixels.
struct ShowcaseLayout {
    static constexpr float kCameraFieldOfView = 40.0f;
    static ty::Vec3 CameraPosition() { return {-16.0f, 6.0f, 0.0f}; }
    static ty::Vec3 CameraTarget() { return {0.0f, 1.9f, 0.0f}; }
    static ty::Vec3 LightDirection() { return glm::normalize(ty::Vec3(0.55f, -0.65f, 0.5f)); }
    static ty::Vec4 SkyColor() { return {0.56f, 0.74f, 0.9f, 1.0f}; }
    // Two boxes of the same chalk material: one in the sun, one under a slab that shades it. These are
    // the centres of their faces towards the camera.
    static ty::Vec3 LitBoxFace() { return {-0.5f, 3.3f, -1.6f}; }
    static ty::Vec3 ShadedBoxFace() { return {-0.5f, 1.8f, 1.6f}; }
    // The middle of the card that shows the picture rendered from the saw template.
    static ty::Vec3 PictureCentre() { return {0.0f, 3.3f, 1.6f}; }
    static constexpr int kCoins = 300;
    // The interface panel across the bottom of the screen (canvas units of the 1080 x 1920 reference).
    static constexpr float kPanelHeight = 560.0f;
    static ty::Vec4 PanelColor() { return {0.1f, 0.12f, 0.18f, 0.92f}; }
    static ty::Vec4 ButtonColor() { return {0.95f, 0.55f, 0.15f, 1.0f}; }
    // The button's centre as a fraction of the screen from the bottom left.
    static ty::Vec2 ButtonScreenFraction() { return {200.0f / 1080.0f, 400.0f / 1920.0f}; }
};

void BuildShowcaseScene();

}  // namespace content
