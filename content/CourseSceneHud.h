// CourseSceneHud: the course's screen interface — wallet, run score, the best-run panel with its caption,
// the marks the new-best celebration flies between, the follow button, the zoom slider and the drag area
// that pans the camera.
//
// The zoom slider stands on the right edge (x 980–1040 of the 1080 × 1920 reference, y 610–1310), where a
// machine's in-world panel can come to lie: while one of the panels handed to KeepZoomClearOfPanels shows,
// the slider steps aside (hidden), and it comes back when they close.
#pragma once

#include <vector>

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
