// WidgetPress: how the autoplay finds and presses the interface the way a player does — a button is
// pressed only while it is shown, pressable, on the screen and the topmost thing under its middle, so the
// finger never reaches through a panel or taps a button hidden behind another.
//
// Everything here reads; nothing allocates. SceneLookup keeps one component found by a search of the world
// (a scan that costs, so it runs at a plan's turn, and again only after `retrySeconds` while nothing is
// found) until the component goes away.
#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace ty {
class Button;
class Canvas;
class Transform;
}  // namespace ty

namespace KestroGames::Autoplay {

class ScriptedPointer;

// The middle of the widget's rectangle on the screen (the origin for an object without one).
ty::Vec2 WidgetCentre(const ty::SceneObject& widget);
// Whether the point lies on the screen, `margin` points inside its edges.
bool OnScreen(ty::Vec2 point, float margin = 0.0f);
// Whether a press at the point reaches `widget` (or a part of it) first: nothing of the interface covers it.
bool TopmostAt(const ty::SceneObject& widget, ty::Vec2 point);
// Whether a press at the point reaches no widget but the background catcher under every menu
// (UiSystem::CoversScreenPoint is false), so it goes on to the world.
bool InterfaceFreeAt(ty::Vec2 point);
// Shown, pressable, on the screen and not covered.
bool CanPress(const ty::Button* button);
// Taps the button when a player could; false (nothing queued) otherwise.
bool PressIfReady(ScriptedPointer& pointer, const ty::Button* button);

// The shown canvas of that name, or nullptr.
ty::Canvas* ShownCanvas(std::string_view name);
// The first object of that name under `root` (root included), depth first, hidden ones too.
ty::SceneObject* FindNamed(ty::Transform& root, std::string_view name);
// The button on the object of that name under `root`, or nullptr.
ty::Button* FindButton(ty::Transform& root, std::string_view name);

template <typename T>
class SceneLookup {
  public:
    static constexpr double kRetrySeconds = 2.0;

    // The component, found again when the old one went away (at most every kRetrySeconds).
    T* Get(double now) {
        if (found_)
            return found_.Get();
        if (now < nextLook_)
            return nullptr;
        nextLook_ = now + kRetrySeconds;
        found_ = ty::FindFirst<T>(true);
        return found_.Get();
    }
    // A new scene: look at once.
    void Forget() {
        found_ = nullptr;
        nextLook_ = -1.0;
    }

  private:
    ty::Ref<T> found_;
    double nextLook_ = -1.0;
};

}  // namespace KestroGames::Autoplay
