#include "engine/render/RenderScalePicker.h"

#include <algorithm>

namespace ty {

namespace {

double PixelShare(float to, float from) {
    const double r = double(to) / double(from);
    return r * r;
}

}  // namespace

ShadowQuality RenderScalePicker::ShadowsFor(float scale) {
    ShadowQuality shadows = kSteps.back().shadows;
    for (const RenderStep& step : kSteps) {
        if (step.scale >= scale - 1e-4f)
            shadows = step.shadows;
    }
    return shadows;
}

RenderScalePicker::RenderScalePicker(const RenderScalePickerSettings& settings) : settings_(settings) {}

bool RenderScalePicker::AddFrame(double workMilliseconds, double seconds) {
    elapsed_ += seconds;
    sinceClimb_ += seconds;
    if (elapsed_ < settings_.warmUpSeconds)
        return false;
    windowSeconds_ += seconds;
    windowSum_ += workMilliseconds;
    windowMax_ = std::max(windowMax_, workMilliseconds);
    windowFrames_++;
    if (workMilliseconds > settings_.budgetMilliseconds)
        windowMisses_++;
    if (windowSeconds_ < settings_.windowSeconds)
        return false;
    return CloseWindow();
}

size_t RenderScalePicker::StepDownTarget(double meanMilliseconds) const {
    const float scale = kSteps[step_].scale;
    size_t target = step_ + 1;
    // Further down while even the next step's share of the pixels would not bring the mean in budget.
    while (target + 1 < kSteps.size() &&
           meanMilliseconds * PixelShare(kSteps[target].scale, scale) > settings_.budgetMilliseconds)
        target++;
    return target;
}

bool RenderScalePicker::CloseWindow() {
    lastMean_ = windowSum_ / double(windowFrames_);
    lastMissShare_ = double(windowMisses_) / double(windowFrames_);
    const double slowest = windowMax_;
    windowSeconds_ = windowSum_ = windowMax_ = 0.0;
    windowFrames_ = windowMisses_ = 0;

    const bool missed = lastMissShare_ > settings_.missShare;
    missedInRow_ = missed ? missedInRow_ + 1 : 0;
    bool easy = false;
    if (!missed && step_ > 0) {
        const double grown = slowest * PixelShare(kSteps[step_ - 1].scale, kSteps[step_].scale);
        easy = grown <= settings_.budgetMilliseconds * settings_.climbHeadroom;
    }
    easyInRow_ = easy ? easyInRow_ + 1 : 0;

    if (missedInRow_ >= settings_.missedWindowsToStepDown && step_ + 1 < kSteps.size()) {
        if (sinceClimb_ < settings_.failedClimbSeconds)
            climbWaitFactor_ = std::min(climbWaitFactor_ * 2, settings_.maxClimbWaitFactor);
        step_ = StepDownTarget(lastMean_);
        missedInRow_ = easyInRow_ = 0;
        return true;
    }
    if (easyInRow_ >= settings_.easyWindowsToStepUp * climbWaitFactor_) {
        step_--;
        sinceClimb_ = 0.0;
        missedInRow_ = easyInRow_ = 0;
        return true;
    }
    return false;
}

}  // namespace ty
