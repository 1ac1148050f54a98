/*
 * Holds the pressed and interactable flags and turns them into a tint on the target graphic.
 * Pointer events only change the pressed flag; UiStep() then moves the graphic towards
 * WantedTint(), while SnapTint() jumps straight there. The fade needs the ticker registration made
 * in OnEnabled().
 */
#include "engine/ui/Control.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace ty {

void Control::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops a held press, so a control made interactable again does not come back looking pressed.
    if (!interactable)
        pressed_ = false;
    if (tintSeconds <= 0.0f)
        SnapTint();
}

Vec4 Control::WantedTint() const {
    if (!interactable_)
        return disabledTint;
    return pressed_ ? pressedTint : normalTint;
}

void Control::SnapTint() {
    if (Graphic* g = targetGraphic.Get())
        g->SetTint(WantedTint());
}

void Control::OnPointerPress(const PointerEvent&) {
    if (!CanAct())
        return;
    pressed_ = true;
}

void Control::OnPointerRelease(const PointerEvent&) {
    pressed_ = false;
}

void Control::UiStep(float realDelta) {
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    Vec4 wanted = WantedTint();
    Vec4 tint = g->Tint();
    if (tint == wanted)
        return;
    if (tintSeconds <= 0.0f) {
        g->SetTint(wanted);
        return;
    }
    // Straight-line fade: the whole way from one state's tint to another's takes tintSeconds.
    Vec4 step = Vec4(realDelta / tintSeconds);
    // Limiting each channel in both directions lands the tint exactly on the wanted one instead of
    // swinging past it.
    Vec4 d = wanted - tint;
    g->SetTint(tint + glm::clamp(d, -step, step));
}

void Control::OnWake() {
    if (!targetGraphic)
        targetGraphic = Get<Graphic>();
}

void Control::OnEnabled() {
    pressed_ = false;
    // Snapping keeps a control that is switched on again from fading out of a stale tint.
    SnapTint();
    if (UiSystem* ui = UiSystem::Find())
        ui->RegisterTicker(*this);
}

void Control::OnDisabled() {
    pressed_ = false;
    if (UiSystem* ui = UiSystem::Find())
        ui->UnregisterTicker(*this);
}

}  // namespace ty
