// PressLook: what a press at a screen point would reach, seen before the finger goes down — a widget of
// the interface, a hazard (through its own collider or a part that hands presses to it), or something
// else that answers presses (a machine's press area, the figure). The autoplay looks before it presses so
// that a drag meant to pan the camera never picks up a hazard or opens a machine, and a drag meant to
// pick a hazard up lands on that hazard.
//
// It looks as the press router will: a widget other than the background keeps the press from the world,
// and the camera's ray goes through the same pressable layers past the router's own list of press areas,
// so looking allocates nothing.
#pragma once

#include "engine/math/Math.h"

namespace KestroGames::Tumbleyard {
class Obstacle;
}

namespace KestroGames::Autoplay {

struct PressReach {
    // The topmost widget under the point takes the press first.
    bool widget = false;
    // The hazard the press would pick up, or null.
    Tumbleyard::Obstacle* hazard = nullptr;
    // The nearest thing under the point answers presses but is no hazard.
    bool other = false;

    // Nothing would answer the press: a drag there pans the camera and does nothing else.
    bool Clear() const { return !widget && !hazard && !other; }
};

class PressLook {
  public:
    // `cameraShift`: where the camera will have moved by the time the press comes (a later stroke of a
    // pan); the interface does not move with it.
    PressReach Under(ty::Vec2 screen, const ty::Vec3& cameraShift = ty::Vec3(0.0f));
};

}  // namespace KestroGames::Autoplay
