/*
 * Raises SIGTERM inside a headless run and checks that the loop finishes that frame, then quits
 * and tells the components.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/StopSignals.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class QuitCounter : public Component {
  public:
    // Points at the test's own counter; it must be set before OnAppQuit, which writes through it.
    int* quits = nullptr;
    void OnAppQuit() override { ++*quits; }
};

class HeadlessStopTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        StopSignals::testing::Forget();
        EngineTest::TearDown();
    }
};

TEST_F(HeadlessStopTest, AStopSignalEndsTheRunAtTheNextFrameThroughTheQuitPath) {
    int quits = 0;
    SceneObject::Create("listener").Add<QuitCounter>().quits = &quits;
    // Must come before the raise, as SIGTERM's default action would end the test process.
    StopSignals::Install();
    HeadlessLoop loop(GetEngine());
    HeadlessRunLimits limits;
    limits.maxSeconds = 1000.0;
    const HeadlessRunResult result = loop.Run(limits, [](int64_t frame) {
        if (frame == 5)
            std::raise(SIGTERM);
    });
    EXPECT_TRUE(result.quit);
    // Frames count from 0, so the signal raised in frame 5 arrives during the sixth.
    EXPECT_EQ(result.frames, 6) << "the frame under way ends; no other starts";
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(log_->Contains("headless run: SIGTERM received after 6 frames; quitting"));
}

}  // namespace
}  // namespace ty
