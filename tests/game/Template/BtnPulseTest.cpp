/*
 * Drives a pulsing button frame by frame and checks its scale, its direction flags and its rest.
 * Each test gets an inactive object from MakePulse, sets the public fields, and only then
 * activates it, so that enabling sees the final settings. The scale moves by 0.02 of its base per
 * frame, between 0.5 and 2 times that base, and the grow and shrink flags tell which bound was
 * reached last.
 */
#include "game/Template/BtnPulse.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace {

class BtnPulseTest : public ty::testing::EngineTest {
  protected:
    BtnPulse& MakePulse(float baseScale = 1.0f) {
        ty::SceneObject& o = ty::SceneObject::Create("pulse");
        o.GetTransform().SetLocalScale(ty::Vec3(baseScale));
        o.SetActive(false);
        return o.Add<BtnPulse>();
    }

    // Frames until `done` holds, at most `limit`.
    template <typename Done>
    int FramesUntil(Done done, int limit = 1000) {
        // A frame runs before the first check, so the smallest answer is 1. A condition that never
        // holds gives -1, which fails the callers' comparisons instead of hanging the test.
        for (int i = 1; i <= limit; ++i) {
            RunFrames(1);
            if (done())
                return i;
        }
        return -1;
    }
};

TEST_F(BtnPulseTest, SwingsBetweenItsBoundsAtAFixedStepPerFrame) {
    struct Case {
        const char* name;
        bool combo, otherScale;
        float baseScale;
        int framesToGrow;  // from the start to the growth bound
    };
    // At 0.02 per frame, growing from 1 to 2 takes 50 frames and a combo's way from 0 to 2 takes
    // 100. A base of 3 changes the size of the step but not the count.
    const Case cases[] = {
        {"from its own size", false, false, 1.0f, 50},
        {"a combo from nothing", true, false, 1.0f, 100},
        {"around a scale of 3", false, true, 3.0f, 50},
        {"scale ignored without otherScale", false, false, 3.0f, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BtnPulse& pulse = MakePulse(c.baseScale);
        pulse.combo = c.combo;
        pulse.otherScale = c.otherScale;
        pulse.GetObject().SetActive(true);
        // Without otherScale the object's own scale of 3 is ignored, so the peak is 2 and not 6.
        const float base = c.otherScale ? c.baseScale : 1.0f;
        EXPECT_NEAR(FramesUntil([&] { return pulse.shrink; }), c.framesToGrow, 1);
        EXPECT_NEAR(pulse.GetTransform().LocalScale().x, 2.0f * base, 0.011f * base);
        // From 2 down to 0.5 is 1.5, or 75 steps of 0.02; the way back up takes as long.
        EXPECT_NEAR(FramesUntil([&] { return pulse.grow; }), 75, 1);
        EXPECT_NEAR(pulse.GetTransform().LocalScale().x, 0.5f * base, 0.011f * base);
        EXPECT_NEAR(FramesUntil([&] { return pulse.shrink; }), 75, 1);
        ty::Destroy(pulse.GetObject());
        RunFrames(1);
    }
}

TEST_F(BtnPulseTest, ACombosRatioStartsFromNothingOnEveryEnable) {
    BtnPulse& pulse = MakePulse();
    pulse.combo = true;
    // The first round stops after 31 frames with the ratio near 0.62, so the second round fails if
    // enabling does not reset it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pulse.GetObject().SetActive(true);
        EXPECT_EQ(pulse.currentRatio, 0.0f);
        RunFrames(1);
        EXPECT_NEAR(pulse.GetTransform().LocalScale().x, 0.02f, 1e-5f) << "the first step is from nothing";
        RunFrames(30);
        pulse.GetObject().SetActive(false);
    }
}

TEST_F(BtnPulseTest, EveryThirdSwellRestsAtFullSize) {
    struct Case {
        bool combo;
        bool activeAfterRest;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.combo);
        BtnPulse& pulse = MakePulse();
        pulse.combo = c.combo;
        pulse.wait = true;
        pulse.GetObject().SetActive(true);
        ASSERT_GT(FramesUntil([&] { return pulse.counter == 3; }), 0);
        const ty::Vec3 full = pulse.GetTransform().LocalScale();
        EXPECT_NEAR(full.x, 2.0f, 0.011f);
        // 1.9 and then 0.2 more seconds bracket a rest of about two seconds: still at full size
        // before, finished after.
        RunSeconds(1.9);
        EXPECT_EQ(pulse.GetTransform().LocalScale(), full) << "resting";
        EXPECT_EQ(pulse.counter, 3);
        RunSeconds(0.2);
        EXPECT_EQ(pulse.counter, 0) << "the rest is over";
        // After the rest a combo switches its object off, while an ordinary pulse carries on
        // shrinking.
        EXPECT_EQ(pulse.GetObject().IsActive(), c.activeAfterRest);
        if (c.activeAfterRest) {
            RunFrames(5);
            EXPECT_LT(pulse.GetTransform().LocalScale().x, full.x) << "the shrink goes on";
        }
        ty::Destroy(pulse.GetObject());
        RunFrames(1);
    }
}

TEST_F(BtnPulseTest, WithNeitherStateItSnapsToTheSmallSizeAndGrows) {
    BtnPulse& pulse = MakePulse();
    pulse.GetObject().SetActive(true);
    // Both flags are cleared after activation, leaving a state with no direction. One frame then
    // sets exactly 0.5, without a step added, and picks growing.
    pulse.grow = false;
    pulse.shrink = false;
    RunFrames(1);
    EXPECT_EQ(pulse.GetTransform().LocalScale(), ty::Vec3(0.5f));
    EXPECT_TRUE(pulse.grow);
    EXPECT_FALSE(pulse.shrink);
}

}  // namespace
