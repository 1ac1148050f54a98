// UiEventSystem: turns the primary pointer into interface events, once per frame after input is read.
//
// Until a pointer has shown up (InputState::PointerPresent) nothing is cast and nothing is under it.
// Order in a frame: the topmost raycast target under the pointer is found; a press this frame sends
// OnPointerPress to the nearest press handler (the hit object first, then its parents) and remembers the
// nearest click and drag handlers; while held, a pointer that has moved DragHandler::kDragThreshold points
// from the press begins a drag (OnDragBegin, then OnDrag on every later move) — and a drag taken by a
// handler other than the pressed one cancels that press (it gets its release, and no click follows); a
// release sends OnPointerRelease, then OnPointerClick when the release lands on the same click handler
// that took the press, then OnDragEnd. Handlers that were disabled or destroyed meanwhile get nothing.
// A background graphic (Graphic::background) takes presses like any other, but the pointer over it or a
// press begun on it counts as on no widget (PointerOverWidget, PressStartedOnWidget).
// Depends on the UiSystem's raycast and on Input.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ty {

class Graphic;
class InputState;
class UiSystem;

class UiEventSystem {
  public:
    void Process(UiSystem& ui, const InputState& input);
    // Ends a press or drag in progress without events (scene unloads).
    void Reset();

    bool PointerOverWidget() const { return over_; }
    bool PressStartedOnWidget() const { return pressOnWidget_; }
    bool Dragging() const { return dragging_; }
    Component* PressTarget() const { return press_.Get(); }
    Component* DragTarget() const { return drag_.Get(); }

  private:
    Ref<Component> press_;
    Ref<Component> click_;
    Ref<Component> drag_;
    Vec2 pressPosition_{0.0f};
    Vec2 lastPosition_{0.0f};
    bool pressing_ = false;
    bool dragging_ = false;
    bool over_ = false;
    bool pressOnWidget_ = false;
};

}  // namespace ty
