// Button: a control that raises `onClick` when a press and its release both land on it while it is
// interactable. Listeners are added with onClick.Add(owner, fn) and removed with onClick.Remove(owner).
// Depends on Control and the event system.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Control.h"

namespace ty {

class Button : public Control, public ClickHandler {
  public:
    Button() = default;
    // Listeners belong to the original, not to copies.
    Button(const Button& other) : Control(other), ClickHandler(other) {}

    Event<> onClick;

    // What a click does, for code that presses the button itself; nothing when it cannot act.
    void Click();
    void OnPointerClick(const PointerEvent&) override { Click(); }
};

}  // namespace ty
