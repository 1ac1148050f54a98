#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ty {
namespace {

// Runs frames of the given lengths (seconds) the way the window loop does: a frame starts, works, and the
// next one starts at the pacer's time or at once when that has passed. Gives the start of every frame
// and, last, the time the final frame ended.
std::vector<double> RunFrames(const std::vector<double>& work, int fps, double start = 5.0) {
    FramePacer pacer;
    std::vector<double> starts;
    double now = start;
    for (double w : work) {
        starts.push_back(now);
        pacer.FrameStarted(now, fps);
        now += w;
        now = std::max(now, pacer.NextStart());
    }
    starts.push_back(now);
    return starts;
}

TEST(FramePacerTest, FramesKeepTheBeatOfTheTargetRate) {
    const double beat = 1.0 / 60.0;
    struct Case {
        const char* what;
        std::vector<double> work;
        double expectedEnd;  // after the start at 5 s
    };
    const std::vector<Case> cases = {
        {"short frames wait for each beat", std::vector<double>(60, 0.004), 60 * beat},
        // A late frame is made up by the next ones starting at once: still 60 frames in the second.
        {"one frame half a beat late",
         [&] {
             std::vector<double> w(60, 0.004);
             w[10] = 1.5 * beat;
             return w;
         }(),
         60 * beat},
        {"a late frame every tenth",
         [&] {
             std::vector<double> w(60, 0.008);
             for (size_t i = 0; i < w.size(); i += 10)
                 w[i] = 1.4 * beat;
             return w;
         }(),
         60 * beat},
        // Frames longer than the beat are never slowed further.
        {"every frame over its beat", std::vector<double>(30, 1.25 * beat), 30 * 1.25 * beat},
    };
    for (const Case& c : cases) {
        const std::vector<double> starts = RunFrames(c.work, 60);
        EXPECT_NEAR(starts.back() - starts.front(), c.expectedEnd, 1e-9) << c.what;
    }
}

TEST(FramePacerTest, AStallStartsANewBeatInsteadOfABurst) {
    const double beat = 1.0 / 60.0;
    std::vector<double> work(20, 0.002);
    work[5] = 0.5;  // a stall of thirty beats (a window drag, a slow disk)
    const std::vector<double> starts = RunFrames(work, 60);
    // After the stall the frames come a beat apart again, not back to back to make up half a second.
    for (size_t i = 7; i + 1 < starts.size(); ++i)
        EXPECT_NEAR(starts[i + 1] - starts[i], beat, 1e-9) << "frame " << i;
    EXPECT_NEAR(starts[6] - starts[5], 0.5, 1e-9) << "the frame after the stall starts at once";
}

TEST(FramePacerTest, ARateOfZeroIsUnpacedAndANewRateStartsItsOwnBeat) {
    FramePacer pacer;
    pacer.FrameStarted(1.0, 0);
    EXPECT_FALSE(pacer.Paced());
    EXPECT_LE(pacer.NextStart(), 1.0) << "unpaced: the next frame may start at once";

    pacer.FrameStarted(2.0, 60);
    EXPECT_TRUE(pacer.Paced());
    EXPECT_NEAR(pacer.NextStart(), 2.0 + 1.0 / 60.0, 1e-12);
    pacer.FrameStarted(2.01, 30);  // the game asked for 30 mid-beat
    EXPECT_NEAR(pacer.NextStart(), 2.01 + 1.0 / 30.0, 1e-12);
}

}  // namespace
}  // namespace ty
