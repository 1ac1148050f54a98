// RenderScalePicker: picks how many pixels the 3D scene is drawn with from how long frames take.
//
// Frames are judged a window (half a second) at a time. A window misses when more than a share of its
// frames ran over the frame budget; after a few missed windows in a row (fewer when far over) the picker
// steps down the ladder of render scales (with cheaper shadows on the lower steps) — as far as the
// window's mean frame, shrunk with the pixel count, says is needed, at least one step; from the second
// step down on, the means of the last two steps split the frame into a fixed part and a part per pixel,
// and the step is the first where both together fit with some room. It climbs one step only after many easy
// windows in a row, where even the window's slowest frame, grown to the higher step's pixel count, fits
// well inside the budget. A climb that has to be taken back soon after doubles the wait before the next
// one, so the pick settles instead of swinging, and it never climbs back to a step that missed within the
// last recentMissSeconds. A run can start from the step an earlier run settled on (StartAt); the step
// above then counts as just missed. Pure logic: the window loop feeds it frame times, applies its pick and
// keeps the settled step for the next run.
#pragma once

#include <array>
#include <cstddef>

#include "engine/render/ShadowQuality.h"

namespace ty {

struct RenderStep {
    float scale;
    ShadowQuality shadows;
};

struct RenderScalePickerSettings {
    double budgetMilliseconds = 1000.0 / 60.0;
    double windowSeconds = 0.5;
    double warmUpSeconds = 1.0;  // the first frames of a run (loading, shader builds) are not judged
    double missShare = 0.2;      // a window misses when more of its frames than this ran over budget
    int missedWindowsToStepDown = 4;
    // A window whose mean frame is this many budgets or more counts as two missed windows: far over
    // budget there is no doubt, and every second spent there shows.
    double farMissFactor = 1.6;
    // The fixed-and-per-pixel estimate aims at this share of the budget: a mean that just fits still has
    // half its frames over.
    double splitAim = 0.85;
    int easyWindowsToStepUp = 10;
    double climbHeadroom = 0.75;       // share of the budget the grown slowest frame must stay under
    double failedClimbSeconds = 10.0;  // a step down this soon after a climb doubles the next climb's wait
    int maxClimbWaitFactor = 8;
    // A step that missed this recently is not climbed back to: a loaded second on a busy machine would
    // miss there again.
    double recentMissSeconds = 30.0;
};

class RenderScalePicker {
  public:
    // The last step still reads on a phone-sized screen (thin rods alias a little); below it the
    // interface's fixed cost dominates and little is won.
    static constexpr std::array<RenderStep, 6> kSteps{{{1.0f, ShadowQuality::High},
                                                       {0.85f, ShadowQuality::Medium},
                                                       {0.7f, ShadowQuality::Medium},
                                                       {0.6f, ShadowQuality::Low},
                                                       {0.5f, ShadowQuality::Low},
                                                       {0.4f, ShadowQuality::Low}}};

    // The shadows that go with a render scale set by hand: those of the lowest step still at least as
    // fine.
    static ShadowQuality ShadowsFor(float scale);

    explicit RenderScalePicker(const RenderScalePickerSettings& settings = {});

    void SetBudget(double milliseconds) { settings_.budgetMilliseconds = milliseconds; }
    // Starts from the highest step at or below a scale an earlier run settled on. False (and the pick
    // unchanged) for a value that is no render scale (outside 0.25–1, NaN).
    bool StartAt(float scale);
    // One frame's work (wall time without the pacing sleep) and the real time it stood for. True when
    // the pick changed with it.
    bool AddFrame(double workMilliseconds, double seconds);

    const RenderStep& Current() const { return kSteps[step_]; }
    size_t StepIndex() const { return step_; }
    // The step worth starting the next run from: the current one, except that a climb counts only once it
    // held for failedClimbSeconds.
    const RenderStep& Settled() const { return kSteps[settled_]; }
    // What the last window looked like, for the log line of a change.
    double LastWindowMeanMilliseconds() const { return lastMean_; }
    double LastWindowMissShare() const { return lastMissShare_; }
    int ClimbWaitFactor() const { return climbWaitFactor_; }

  private:
    bool CloseWindow();
    size_t StepDownTarget(double meanMilliseconds) const;
    // The first step below the current one where fixed + perFullScreen × scale² fits the aimed share of
    // the budget, or the last step; 0 when the two means give no usable split.
    size_t FixedCostTarget(double meanMilliseconds) const;

    RenderScalePickerSettings settings_;
    size_t step_ = 0;
    size_t settled_ = 0;
    // When each step last missed (seconds of the run); far in the past when never.
    std::array<double, kSteps.size()> missedAt_;
    double elapsed_ = 0.0;
    double sinceClimb_ = 1e9;
    // The open window.
    double windowSeconds_ = 0.0, windowSum_ = 0.0, windowMax_ = 0.0;
    int windowFrames_ = 0, windowMisses_ = 0;
    int missedInRow_ = 0, easyInRow_ = 0;
    int climbWaitFactor_ = 1;
    double lastMean_ = 0.0, lastMissShare_ = 0.0;
    // The mean of the window that stepped down to the current step, and the step it left; none after a
    // climb.
    bool haveStepAbove_ = false;
    float stepAboveScale_ = 1.0f;
    double stepAboveMean_ = 0.0;
};

}  // namespace ty
