// Toggle: an on/off control. A click while interactable flips it; every change of the value through
// SetIsOn (or a click) raises onValueChanged(isOn). The `checkmark` graphic is shown exactly while it is
// on. Depends on Control and the event system.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Control.h"

namespace ty {

class Toggle : public Control, public ClickHandler {
  public:
    Toggle() = default;
    Toggle(const Toggle& other)
        : Control(other), ClickHandler(other), checkmark(other.checkmark), isOn_(other.isOn_) {}

    Ref<Graphic> checkmark;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent&) override;
    void OnEnabled() override;

  private:
    void ShowCheckmark();
    bool isOn_ = true;
};

}  // namespace ty
