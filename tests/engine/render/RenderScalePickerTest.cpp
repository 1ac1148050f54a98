#include "engine/render/RenderScalePicker.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace ty {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudget = 1000.0 / 60.0;

// Feeds `seconds` of frames costing cost(scale) and returns how many times the pick changed.
int Feed(RenderScalePicker& picker, double seconds, const std::function<double(float)>& cost) {
    int changes = 0;
    for (double t = 0.0; t < seconds; t += kFrame)
        changes += picker.AddFrame(cost(picker.Current().scale), kFrame) ? 1 : 0;
    return changes;
}

auto Constant(double ms) {
    return [ms](float) { return ms; };
}

// Without the wait after a miss, so that a climb can be looked at seconds after the step down.
RenderScalePickerSettings ClimbSoonAfterAMiss() {
    RenderScalePickerSettings settings;
    settings.recentMissSeconds = 0.0;
    return settings;
}

// Seconds of slow frames until the first change.
double SecondsUntilChange(RenderScalePicker& picker, double ms) {
    double t = 0.0;
    while (t < 60.0) {
        t += kFrame;
        if (picker.AddFrame(ms, kFrame))
            return t;
    }
    return -1.0;
}

TEST(RenderScalePickerTest, FramesInBudgetKeepFullScaleAndHighShadows) {
    RenderScalePicker picker;
    EXPECT_EQ(Feed(picker, 60.0, Constant(15.0)), 0);
    EXPECT_EQ(picker.Current().scale, 1.0f);
    EXPECT_EQ(picker.Current().shadows, ShadowQuality::High);
}

TEST(RenderScalePickerTest, MissingTheBudgetStepsDownOnlyAfterSomeSeconds) {
    RenderScalePicker picker;
    const double t = SecondsUntilChange(picker, 20.0);
    // The warm-up second, then four half-second windows that all missed.
    EXPECT_NEAR(t, 3.0, 5.0 * kFrame);
    EXPECT_EQ(picker.StepIndex(), 1u) << "20 ms needs only the next step's pixel count";
    EXPECT_LT(picker.Current().shadows, ShadowQuality::High);
}

TEST(RenderScalePickerTest, FarOverBudgetTwoWindowsAreEnough) {
    struct Case {
        double ms;
        double seconds;
    };
    // 1.6 budgets is 26.7 ms: 30 ms frames step down after the warm-up and two windows, 25 ms after four.
    for (const Case& c : {Case{30.0, 2.0}, Case{60.0, 2.0}, Case{25.0, 3.0}}) {
        RenderScalePicker picker;
        EXPECT_NEAR(SecondsUntilChange(picker, c.ms), c.seconds, 5.0 * kFrame) << c.ms << " ms";
    }
}

TEST(RenderScalePickerTest, TheSecondStepDownSplitsTheFrameIntoFixedAndPerPixelCosts) {
    struct Case {
        const char* what;
        std::function<double(float)> cost;
        double seconds;  // until just after the second change
        float settled;
    };
    const Case cases[] = {
        // 30 ms at 1 → 0.7 by the pixel count, where 21.8 ms still misses. The pixel count alone would
        // pick 0.6 (19.8 ms, missing again); 14 ms fixed + 16 ms per screen only fits at 0.4 (16.6 ms).
        {"a large fixed part", [](float s) { return 14.0 + 16.0 * double(s) * double(s); }, 4.4, 0.4f},
        // 8.6 ms fixed + 21.6 per screen (measured on two cores): 30.2 ms at 1, 19.2 at 0.7. 0.6 would fit on
        // average (16.4 ms) with half its frames over; the aim of 85 % of the budget takes 0.5 (14 ms).
        {"a mean that only just fits", [](float s) { return 8.6 + 21.6 * double(s) * double(s); }, 4.4, 0.5f},
        // Slower at 0.7 than at 1 (the machine got busier): no split, the pixel count decides (0.5); both
        // steps were far over budget, so the second came after two windows too.
        {"frames that did not get cheaper", [](float s) { return s > 0.99f ? 30.0 : 32.0; }, 3.4, 0.5f},
    };
    for (const Case& c : cases) {
        RenderScalePicker picker;
        EXPECT_EQ(Feed(picker, c.seconds, c.cost), 2) << c.what;
        EXPECT_EQ(picker.Current().scale, c.settled) << c.what;
    }
}

TEST(RenderScalePickerTest, AFarMissStepsDownAsFarAsThePixelCountSays) {
    struct Case {
        double ms;
        float scale;
    };
    // Mean × (scale / 1)² must come under 16.7 ms: 30 ms → 0.7 (14.7), 60 ms → 0.5 (15); 90 ms would
    // need less than the lowest step, so it stops there.
    for (const Case& c : {Case{30.0, 0.7f}, Case{60.0, 0.5f}, Case{90.0, 0.4f}}) {
        RenderScalePicker picker;
        ASSERT_GT(SecondsUntilChange(picker, c.ms), 0.0);
        EXPECT_EQ(picker.Current().scale, c.scale) << c.ms << " ms";
    }
}

TEST(RenderScalePickerTest, ShortSpikesAndStartUpAreNotMisses) {
    RenderScalePicker picker;
    int frame = 0;
    // One frame in seven at 40 ms (14 % of each window, under the 20 % share) and a slow first second.
    auto cost = [&frame](float) { return ++frame <= 60 || frame % 7 == 0 ? 40.0 : 10.0; };
    EXPECT_EQ(Feed(picker, 30.0, cost), 0);
    EXPECT_EQ(picker.StepIndex(), 0u);
}

TEST(RenderScalePickerTest, ClimbsBackOnlyWhenTheSlowestFrameGrownStillFitsWithRoom) {
    struct Case {
        double fastMs;
        bool climbs;
    };
    // At 0.7 → 0.85 the pixel count grows by 1.47; the room is 75 % of 16.7 ms = 12.5 ms.
    for (const Case& c : {Case{8.0, true}, Case{9.0, false}}) {
        RenderScalePicker picker(ClimbSoonAfterAMiss());
        ASSERT_GT(SecondsUntilChange(picker, 30.0), 0.0);
        ASSERT_EQ(picker.StepIndex(), 2u);
        EXPECT_EQ(Feed(picker, 4.9, Constant(c.fastMs)), 0) << "no climb before five easy seconds";
        EXPECT_EQ(Feed(picker, 0.6, Constant(c.fastMs)), c.climbs ? 1 : 0) << c.fastMs << " ms";
        EXPECT_EQ(picker.StepIndex(), c.climbs ? 1u : 2u);
    }
}

TEST(RenderScalePickerTest, AClimbTakenBackSoonDoublesTheWaitForTheNext) {
    RenderScalePicker picker(ClimbSoonAfterAMiss());
    ASSERT_GT(SecondsUntilChange(picker, 20.0), 0.0);
    ASSERT_EQ(picker.StepIndex(), 1u);
    ASSERT_EQ(Feed(picker, 5.3, Constant(5.0)), 1);
    ASSERT_EQ(picker.StepIndex(), 0u);
    EXPECT_EQ(Feed(picker, 2.3, Constant(20.0)), 1) << "the climb failed";
    EXPECT_EQ(picker.ClimbWaitFactor(), 2);
    EXPECT_EQ(Feed(picker, 9.9, Constant(5.0)), 0) << "ten easy seconds now, not five";
    EXPECT_EQ(Feed(picker, 0.6, Constant(5.0)), 1);
}

TEST(RenderScalePickerTest, AScenePaidByThePixelSettlesWithoutSwinging) {
    RenderScalePicker picker;
    // A fixed 3 ms plus 22 ms for a full screen of pixels: 25 ms at 1, 18.9 at 0.85, 13.8 at 0.7.
    auto cost = [](float scale) { return 3.0 + 22.0 * double(scale) * double(scale); };
    Feed(picker, 10.0, cost);
    EXPECT_EQ(picker.Current().scale, 0.7f);
    EXPECT_EQ(Feed(picker, 120.0, cost), 0);
}

TEST(RenderScalePickerTest, TheBudgetFollowsTheTargetFrameRate) {
    RenderScalePicker picker;
    picker.SetBudget(1000.0 / 30.0);
    EXPECT_EQ(Feed(picker, 20.0, Constant(25.0)), 0) << "25 ms fits a 30 fps budget";
    picker.SetBudget(kBudget);
    EXPECT_EQ(Feed(picker, 3.0, Constant(25.0)), 1);
}

TEST(RenderScalePickerTest, AScaleSetByHandBringsTheShadowsOfItsStep) {
    struct Case {
        float scale;
        ShadowQuality shadows;
    };
    for (const Case& c : {Case{1.0f, ShadowQuality::High}, Case{0.9f, ShadowQuality::High},
                          Case{0.85f, ShadowQuality::Medium}, Case{0.7f, ShadowQuality::Medium},
                          Case{0.65f, ShadowQuality::Medium}, Case{0.6f, ShadowQuality::Low},
                          Case{0.25f, ShadowQuality::Low}})
        EXPECT_EQ(RenderScalePicker::ShadowsFor(c.scale), c.shadows) << c.scale;
}

TEST(RenderScalePickerTest, AStepThatMissedIsNotClimbedBackToForHalfAMinute) {
    struct Case {
        double calmSeconds;  // of easy frames after the step down
        bool climbs;
    };
    // The step down comes at 3 s; 5 ms frames are easy everywhere, so only the wait after the miss holds
    // the climb back.
    for (const Case& c : {Case{20.0, false}, Case{29.4, false}, Case{30.6, true}}) {
        RenderScalePicker picker;
        ASSERT_GT(SecondsUntilChange(picker, 20.0), 0.0);
        ASSERT_EQ(picker.StepIndex(), 1u);
        EXPECT_EQ(Feed(picker, c.calmSeconds, Constant(5.0)), c.climbs ? 1 : 0) << c.calmSeconds << " s";
    }
}

TEST(RenderScalePickerTest, StartsFromARememberedScaleOrRefusesOneThatIsNone) {
    struct Case {
        float remembered;
        bool taken;
        size_t step;
    };
    // A scale between steps starts at the step below it, so a run never starts over what was settled.
    const Case cases[] = {
        {1.0f, true, 0},   {0.85f, true, 1}, {0.7f, true, 2},
        {0.65f, true, 3},  {0.4f, true, 5},  {0.3f, true, 5},
        {0.25f, true, 5},  {0.2f, false, 0}, {0.0f, false, 0},
        {-0.5f, false, 0}, {1.5f, false, 0}, {std::numeric_limits<float>::quiet_NaN(), false, 0}};
    for (const Case& c : cases) {
        RenderScalePicker picker;
        EXPECT_EQ(picker.StartAt(c.remembered), c.taken) << c.remembered;
        EXPECT_EQ(picker.StepIndex(), c.step) << c.remembered;
        EXPECT_EQ(picker.Settled().scale, RenderScalePicker::kSteps[c.step].scale) << c.remembered;
    }
}

TEST(RenderScalePickerTest, AStartFromARememberedScaleWaitsBeforeClimbing) {
    RenderScalePicker picker;
    ASSERT_TRUE(picker.StartAt(0.5f));
    EXPECT_EQ(Feed(picker, 29.0, Constant(5.0)), 0) << "the step above counts as just missed";
    EXPECT_EQ(Feed(picker, 2.0, Constant(5.0)), 1);
    EXPECT_EQ(picker.Current().scale, 0.6f);
}

TEST(RenderScalePickerTest, TheSettledStepFollowsStepsDownAndOnlyClimbsThatHeld) {
    RenderScalePicker picker(ClimbSoonAfterAMiss());
    ASSERT_GT(SecondsUntilChange(picker, 20.0), 0.0);
    EXPECT_EQ(picker.Settled().scale, 0.85f) << "a step down settles at once";
    ASSERT_EQ(Feed(picker, 5.3, Constant(5.0)), 1);
    ASSERT_EQ(picker.StepIndex(), 0u);
    EXPECT_EQ(picker.Settled().scale, 0.85f) << "a climb is not trusted yet";
    Feed(picker, 9.0, Constant(5.0));
    EXPECT_EQ(picker.Settled().scale, 0.85f);
    Feed(picker, 1.2, Constant(5.0));
    EXPECT_EQ(picker.Settled().scale, 1.0f) << "ten calm seconds after the climb";
    ASSERT_EQ(Feed(picker, 3.0, Constant(20.0)), 1);
    EXPECT_EQ(picker.Settled().scale, 0.85f);
}

}  // namespace
}  // namespace ty
