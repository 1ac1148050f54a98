/*
 * Runs a count-down as one routine that fills the image and rewrites the label frame by frame,
 * then calls the callback. FillImage keeps the elapsed time and passes the rest to ShowSeconds,
 * which skips a number already on the label. The starting duration is shown unrounded, later
 * values as whole seconds.
 */
#include "game/Services/Ads/AdsBreakHint.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

void AdsBreakHint::StartFilling(float duration, std::function<void()> callback) {
    StartRoutine(FillImage(duration, std::move(callback)));
}

void AdsBreakHint::ShowSeconds(float seconds, bool whole) {
    if (!timeText)
        return;
    // The last frame can overshoot the duration; the label then reads 0, never -0.
    const float value = whole ? std::round(std::max(0.0f, seconds)) : seconds;
    if (value == shown_)
        return;
    shown_ = value;
    // A fixed buffer: the label changes once a second, and needs no heap for it.
    char text[32];
    // `end.size` is the length the whole text would need, so it is capped at the buffer before
    // use.
    const auto end = fmt::format_to_n(text, sizeof text, "{}", value);
    timeText->SetText(std::string_view(text, std::min(end.size, sizeof text)));
}

ty::Routine AdsBreakHint::FillImage(float duration, std::function<void()> callback) {
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        ty::Log::Warning("AdsBreakHint: a count-down of {} s is not a count-down; it ends at once", duration);
        duration = 0.0f;
    }
    // No number shown is negative, so -1 forces the first write even when the label already held
    // that number.
    shown_ = -1.0f;
    ShowSeconds(duration, false);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += ty::Time::Delta();
        if (fillImage)
            fillImage->SetFillAmount(std::clamp(elapsed / duration, 0.0f, 1.0f));
        // With 3 s in all and 1.6 s elapsed, 1.4 is left and the label reads 1.
        ShowSeconds(duration - elapsed, true);
        co_await ty::NextFrame();
    }
    if (fillImage)
        fillImage->SetFillAmount(1.0f);
    if (callback)
        callback();
}
