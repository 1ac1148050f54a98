// Slider: a value between minValue and maxValue (0..1 by default) set by pressing or dragging along the
// slider while it is interactable, or by code. Every change of the value raises onValueChanged(value),
// whether the player or SetValue made it; SetValueWithoutNotify does not.
//
// The pointer is read along the track: the parent rectangle of `handleRect`, else of `fillRect`, else the
// slider's own rectangle. The fill rectangle's anchors stretch from the start to the value, and the handle
// rectangle's anchors sit at the value. Depends on Control, UiRect and the event system.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Control.h"

namespace ty {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Control, public DragHandler {
  public:
    Slider() = default;
    Slider(const Slider& other)
        : Control(other),
          DragHandler(other),
          fillRect(other.fillRect),
          handleRect(other.handleRect),
          direction(other.direction),
          minValue(other.minValue),
          maxValue(other.maxValue),
          wholeNumbers(other.wholeNumbers),
          value_(other.value_) {}

    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a 0..1 fraction of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerPress(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEnabled() override;

  private:
    float Clean(float value) const;
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace ty
