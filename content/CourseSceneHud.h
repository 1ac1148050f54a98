// CourseSceneHud: the course's screen interface — wallet, run score, the best-run panel with its caption,
// the marks the new-best celebration flies between, the follow button, the zoom slider and the drag area
// that pans the camera.
//
// The zoom slider stands on the right edge in the upper half (x 980–1040 of the 1080 × 1920 reference, y
// 1070–1530 from the bottom, below the double-income button), above the band the machine yard takes while
// the camera follows the figure on the floor, so the groups' price tags stay in sight beside it. The in-world
// menus draw below the HUD, and one can still come to lie behind the slider: while one of the panels handed
// to KeepZoomClearOfPanels shows, the slider steps aside (hidden), and it comes back when they close.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace ty {
class Button;
class Canvas;
class Component;
class SceneObject;
class Slider;
class TextLabel;
class Transform;
class UiRect;
}  // namespace ty

namespace content {

struct CourseHudLayout {
    // The zoom slider: anchored to the middle of the right edge, its centre this far from it.
    static constexpr ty::Vec2 kZoomPosition{-70.0f, 340.0f};
    static constexpr ty::Vec2 kZoomSize{60.0f, 460.0f};
};

struct CourseHud {
    ty::Canvas* canvas = nullptr;
    ty::TextLabel* money = nullptr;
    ty::Transform* walletIcon = nullptr;
    ty::TextLabel* score = nullptr;
    // The best run's number; its caption is a label of its own, so showing a score never overwrites it.
    ty::TextLabel* best = nullptr;
    ty::TextLabel* bestCaption = nullptr;
    // The celebration: the flying text (its own object carries the animator), where it starts, where it
    // lands (on the best number), and the scale it shrinks to so it lands at the number's size.
    ty::TextLabel* bestFlying = nullptr;
    ty::Component* bestAnimator = nullptr;
    ty::Transform* bestFlightStart = nullptr;
    ty::Transform* bestFlightEnd = nullptr;
    float bestLandingScale = 1.0f;
    ty::Button* follow = nullptr;
    ty::SceneObject* followOn = nullptr;
    ty::SceneObject* followOff = nullptr;
    ty::Slider* zoom = nullptr;
    ty::UiRect* dragArea = nullptr;
};

CourseHud BuildCourseHud();
void KeepZoomClearOfPanels(const CourseHud& hud, const std::vector<ty::SceneObject*>& panels);

}  // namespace content
