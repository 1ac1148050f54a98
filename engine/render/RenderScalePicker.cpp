/*
 * Turns a stream of frame times into a step on the ladder of render scales. AddFrame gathers
 * frames into a window once the warm-up is over; when it is full, CloseWindow reduces it to a
 * mean, a share of misses and the slowest frame, and moves the step if enough windows in a row
 * agree. StepDownTarget and FixedCostTarget each propose how far down to go, and the lower step
 * wins.
 */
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
    // Steps run from fine to coarse, so the last match wins: 0.65 passes 1.0, 0.85 and 0.7 and
    // takes the shadows of 0.7.
    for (const RenderStep& step : kSteps) {
        if (step.scale >= scale - 1e-4f)
            shadows = step.shadows;
    }
    return shadows;
}

RenderScalePicker::RenderScalePicker(const RenderScalePickerSettings& settings) : settings_(settings) {
    missedAt_.fill(-1e9);
}

bool RenderScalePicker::StartAt(float scale) {
    if (!(scale >= 0.25f && scale <= 1.0f))
        return false;
    size_t step = kSteps.size() - 1;
    // Runs from coarse to fine, so the finest step that fits is written last; below 0.4 none fits
    // and the last step stays.
    for (size_t i = kSteps.size(); i-- > 0;) {
        if (kSteps[i].scale <= scale + 1e-4f)
            step = i;
    }
    step_ = settled_ = step;
    if (step > 0)
        missedAt_[step - 1] = elapsed_;
    return true;
}

bool RenderScalePicker::AddFrame(double workMilliseconds, double seconds) {
    elapsed_ += seconds;
    sinceClimb_ += seconds;
    if (settled_ != step_ && sinceClimb_ >= settings_.failedClimbSeconds)
        settled_ = step_;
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
    // CloseWindow has checked that a lower step exists. 30 ms at scale 1 becomes 21.7 at 0.85 and
    // 14.7 at 0.7, so a 16.7 ms budget picks 0.7.
    size_t target = step_ + 1;
    // Further down while even the next step's share of the pixels would not bring the mean in budget.
    while (target + 1 < kSteps.size() &&
           meanMilliseconds * PixelShare(kSteps[target].scale, scale) > settings_.budgetMilliseconds)
        target++;
    return target;
}

size_t RenderScalePicker::FixedCostTarget(double meanMilliseconds) const {
    if (!haveStepAbove_)
        return 0;
    const double above = double(stepAboveScale_) * double(stepAboveScale_);
    const double here = double(kSteps[step_].scale) * double(kSteps[step_].scale);
    // Solves mean = fixed + perFullScreen × scale² from two means: 22 ms at 1.0 and 18 ms at 0.85
    // give about 14.4 per full screen and 7.6 fixed, so 0.7 (14.6) misses the 14.2 aim and 0.6
    // (12.8) fits.
    const double perFullScreen = (stepAboveMean_ - meanMilliseconds) / (above - here);
    if (!(above > here) || !(perFullScreen > 0.0))
        return 0;  // the frames did not get cheaper with fewer pixels: noise, not a split
    const double fixed = meanMilliseconds - perFullScreen * here;
    size_t target = step_ + 1;
    while (target + 1 < kSteps.size() &&
           fixed + perFullScreen * double(kSteps[target].scale) * double(kSteps[target].scale) >
               settings_.budgetMilliseconds * settings_.splitAim)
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
    const bool farMissed = missed && lastMean_ >= settings_.budgetMilliseconds * settings_.farMissFactor;
    missedInRow_ = missed ? missedInRow_ + (farMissed ? 2 : 1) : 0;
    bool easy = false;
    if (!missed && step_ > 0) {
        const double grown = slowest * PixelShare(kSteps[step_ - 1].scale, kSteps[step_].scale);
        easy = grown <= settings_.budgetMilliseconds * settings_.climbHeadroom;
    }
    easyInRow_ = easy ? easyInRow_ + 1 : 0;

    if (missedInRow_ >= settings_.missedWindowsToStepDown && step_ + 1 < kSteps.size()) {
        // sinceClimb_ starts huge, so a step down before any climb does not lengthen the wait.
        if (sinceClimb_ < settings_.failedClimbSeconds)
            climbWaitFactor_ = std::min(climbWaitFactor_ * 2, settings_.maxClimbWaitFactor);
        const size_t target = std::max(StepDownTarget(lastMean_), FixedCostTarget(lastMean_));
        // Noted before step_ changes, since the step being left is the one that missed.
        missedAt_[step_] = elapsed_;
        haveStepAbove_ = true;
        stepAboveScale_ = kSteps[step_].scale;
        stepAboveMean_ = lastMean_;
        step_ = settled_ = target;
        missedInRow_ = easyInRow_ = 0;
        return true;
    }
    // easyInRow_ rises only while step_ is above 0, so with a positive easyWindowsToStepUp there
    // is a step_ - 1 here.
    if (easyInRow_ >= settings_.easyWindowsToStepUp * climbWaitFactor_ &&
        elapsed_ - missedAt_[step_ - 1] >= settings_.recentMissSeconds) {
        // settled_ stays behind until AddFrame has seen the climb hold.
        step_--;
        haveStepAbove_ = false;
        sinceClimb_ = 0.0;
        missedInRow_ = easyInRow_ = 0;
        return true;
    }
    return false;
}

}  // namespace ty
