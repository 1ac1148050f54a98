// The optional frame-rate cap: how long it sleeps for a frame, and its floor of four frames per second.
#include "game/Template/FrameRateLimiter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineTest.h"

namespace {

TEST(FrameRateLimiterTest, ItSleepsWhatTheFrameLeftOfItsShareInWholeMilliseconds) {
    // The share is 1000 / cap milliseconds, less the frame, cut down and not rounded: 30 fps after
    // 20 ms leaves 13.3, so 13; 20 fps after 48.5 ms leaves 1.5, so 1. A cap of 59 still sleeps
    // 16, while 60 and above do not sleep at all.
    const struct {
        float maxFrames;
        double frameSeconds;
        int sleep;
    } cases[] = {
        {30.0f, 0.020, 13}, {30.0f, 0.040, 0},  {30.0f, 0.0333, 0}, {30.0f, 0.0323, 1},
        {4.0f, 0.0, 250},   {59.0f, 0.0, 16},   {60.0f, 0.0, 0},    {9999.0f, 0.0, 0},
        {20.0f, 0.0495, 0}, {20.0f, 0.0485, 1}, {45.5f, 0.010, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maxFrames << " fps, frame " << c.frameSeconds);
        EXPECT_EQ(FrameRateLimiter::SleepMilliseconds(c.maxFrames, c.frameSeconds), c.sleep);
    }
}

class FrameRateLimiterComponentTest : public ty::testing::EngineTest {};

TEST_F(FrameRateLimiterComponentTest, ACapBelowFourIsRaisedToFourAndTheDefaultLeavesFramesAlone) {
    // The floor of 4 allows 250 ms, so a cap of 2 with a 249 ms frame sleeps 1. NAN compares false
    // with everything, so a plain "less than 4" test would let it through.
    const struct {
        float maxFrames;
        float after;
        float frame;
        int slept;
    } cases[] = {
        {9999.0f, 9999.0f, 0.02f, 0}, {30.0f, 30.0f, 0.02f, 13}, {30.0f, 30.0f, 0.04f, 0},
        {200.0f, 200.0f, 0.001f, 0},  {2.0f, 4.0f, 0.249f, 1},   {-5.0f, 4.0f, 0.2495f, 0},
        {NAN, 4.0f, 0.2485f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxFrames);
        auto& limiter = ty::SceneObject::Create("limiter").Add<FrameRateLimiter>();
        limiter.MaxFrames = c.maxFrames;
        RunFrames(2, c.frame);
        EXPECT_EQ(limiter.MaxFrames, c.after);
        EXPECT_EQ(limiter.LastSleepMilliseconds(), c.slept);
        ty::Destroy(limiter.GetObject());
        RunFrames(1);
    }
}

}  // namespace
