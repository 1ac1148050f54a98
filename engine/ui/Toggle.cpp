/*
 * Keeps an on/off state and its checkmark in step: both setters end in ShowCheckmark, and SetIsOn
 * raises the event afterwards, so listeners find the graphic already updated.
 */
#include "engine/ui/Toggle.h"

namespace ty {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_)
        return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Graphic* g = checkmark.Get())
        g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (CanAct())
        SetIsOn(!isOn_);
}

void Toggle::OnEnabled() {
    Control::OnEnabled();
    ShowCheckmark();
}

}  // namespace ty
