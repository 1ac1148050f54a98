// CourseSceneHud: the course's screen interface — wallet, run score, the best-run panel with its caption,
// the marks the new-best celebration flies between, the follow button, the zoom slider and the drag area
// that pans the camera.
#pragma once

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

}  // namespace content
