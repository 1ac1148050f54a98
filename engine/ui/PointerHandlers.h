// Pointer handlers: what a component implements (beside ty::Component) to take the interface's pointer
// events. The event system sends each kind to the nearest component, from the topmost raycast target under
// the pointer up through its parents, that implements that kind and is enabled.
//
// Press and release go to the component that took the press. A click follows a release only when the
// release lands on the same click handler that took the press, and never once a drag has begun elsewhere.
// A drag begins once the pointer has moved DragThreshold points from the press. Positions are screen
// points (origin bottom left, y up). The wheel goes to the nearest scroll handler under the pointer.
// No dependencies beyond the maths aliases.
#pragma once

#include "engine/math/Math.h"

namespace ty {

struct PointerEvent {
    Vec2 position{0.0f};       // where the pointer is now
    Vec2 pressPosition{0.0f};  // where it went down
    Vec2 delta{0.0f};          // motion since the last event of this press
};

class PressHandler {
  public:
    virtual ~PressHandler() = default;
    virtual void OnPointerPress(const PointerEvent&) = 0;
    virtual void OnPointerRelease(const PointerEvent&) {}
};

class ClickHandler {
  public:
    virtual ~ClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent&) = 0;
};

class DragHandler {
  public:
    static constexpr float kDragThreshold = 8.0f;  // screen points

    virtual ~DragHandler() = default;
    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) = 0;
    virtual void OnDragEnd(const PointerEvent&) {}
};

// The wheel over a widget: `steps` is the wheel axis this frame (positive = away from the player).
class ScrollHandler {
  public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(Vec2 screenPoint, float steps) = 0;
};

}  // namespace ty
