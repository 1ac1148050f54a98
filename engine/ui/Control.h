// Control: what buttons, toggles and sliders share — an interactable switch and a colour tint of a target
// graphic that follows the control's state (normal, pressed, not interactable), faded over `tintSeconds`
// in real time.
//
// A control that is not interactable still catches the pointer (its graphic stays a raycast target, so a
// press does not fall through to what lies behind) but does nothing with it. The target graphic defaults to
// the first graphic on the control's own object. Depends on Graphic, the pointer handlers and the UiSystem.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiTicker.h"

namespace ty {

class Control : public Component, public PressHandler, public UiTicker {
  public:
    Ref<Graphic> targetGraphic;
    Vec4 normalTint{1.0f};
    Vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    float tintSeconds = 0.1f;

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsPressed() const { return pressed_; }
    // Interactable and switched on in an active object.
    bool CanAct() const { return interactable_ && IsActiveAndEnabled(); }

    void OnPointerPress(const PointerEvent&) override;
    void OnPointerRelease(const PointerEvent&) override;
    void UiStep(float realDelta) override;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

  protected:
    Vec4 WantedTint() const;
    void SnapTint();

  private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace ty
