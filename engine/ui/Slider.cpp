/*
 * Holds a number picked from a range and mirrors it in the anchors of two optional rectangles.
 * Pointer input becomes a fraction of the track, then a value through SetNormalizedValue and
 * SetValue, the one path that raises the event. Incoming values pass through Clean before they are
 * stored. The bounds are plain fields, so changing them moves nothing until a later call updates
 * the visuals.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace ty {

float Slider::Clean(float value) const {
    // The bounds may come in either order, but std::clamp needs lo <= hi.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp and never equal value_, so SetValue would raise on each
    // call.
    if (!std::isfinite(value))
        value = lo;
    value = std::clamp(value, lo, hi);
    if (wholeNumbers)
        value = std::round(value);
    return value;
}

void Slider::SetValue(float value) {
    float cleaned = Clean(value);
    // Compared after cleaning: on a 0..1 slider already at 1, SetValue(5) raises nothing.
    if (cleaned == value_)
        return;
    value_ = cleaned;
    UpdateVisuals();
    onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clean(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue)
        return 0.0f;
    // Holds for a reversed range too: min 10, max 0, value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float f = NormalizedValue();
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    // With f = 0.25 and reversed, the fill spans 0.75..1 and the handle sits at 0.75.
    if (UiRect* fill = fillRect.Get()) {
        Vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
        min[axis] = reversed ? 1.0f - f : 0.0f;
        max[axis] = reversed ? 1.0f : f;
        fill->SetAnchors(min, max);
    }
    if (UiRect* handle = handleRect.Get()) {
        Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        min[axis] = max[axis] = reversed ? 1.0f - f : f;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    UiRect* track = nullptr;
    if (UiRect* handle = handleRect.Get())
        track = handle->ParentRect();
    if (!track && fillRect)
        track = fillRect->ParentRect();
    if (!track)
        track = Get<UiRect>();
    Vec2 local;
    if (!track || !track->ScreenPointToLocal(screen, local))
        return;
    Rect r = track->LocalRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float length = vertical ? r.Height() : r.Width();
    if (length <= 0.0f)
        return;
    // For r.min.x = -100, width 200 and local.x = -50 this gives 0.25, or 0.75 once reversed.
    float f = vertical ? (local.y - r.min.y) / length : (local.x - r.min.x) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        f = 1.0f - f;
    SetNormalizedValue(f);
}

void Slider::OnPointerPress(const PointerEvent& event) {
    Control::OnPointerPress(event);
    if (CanAct())
        SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (CanAct())
        SetFromPointer(event.position);
}

void Slider::OnEnabled() {
    Control::OnEnabled();
    value_ = Clean(value_);
    UpdateVisuals();
}

}  // namespace ty
