// Long runs of the course, headless, on several seeds: nothing turns non-finite, no run is held beyond
// the held-run limit, and resident memory stays flat once the game has warmed up. The ten-minute form is
// in the normal suite; the hour on three seeds carries the CTest label `long` (README).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/DemoCourse.h"
#include "content/RunLimits.h"
#include "content/RunMonitor.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/platform/HeadlessLoop.h"
#include "gtest/gtest.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// A run ends at most this long after the held-run limit: the reset's own settling and the launch after it.
constexpr double kResetSlackSeconds = 5.0;
constexpr double kFlatMemoryShare = 0.05;

RunSummary RunCourse(uint64_t seed, double seconds) {
    const fs::path folder = fs::temp_directory_path() / ("tumbleyard-long-run-" + std::to_string(::getpid()) +
                                                         "-" + std::to_string(seed));
    fs::remove_all(folder);
    RunSummary summary;
    {
        ty::EngineOptions options;
        options.dataFolder = folder;
        options.seed = seed;
        ty::Engine engine(options);
        const DemoCourseChoice demo;
        RegisterScenes();
        engine.GetScenes().LoadNow(engine.GetScenes().IndexOf(kCourseSceneName));
        ty::HeadlessLoop loop(engine);
        ty::HeadlessRunLimits limits;
        limits.maxSeconds = seconds;
        const ty::HeadlessRunResult result = loop.Run(limits);
        if (RunMonitor* monitor = RunMonitor::Find())
            summary = monitor->Summary();
        summary.frames = result.frames;
        summary.fixedSteps = engine.GetClock().physicsStepIndex;
        summary.gameSeconds = result.gameSeconds;
        summary.wallSeconds = result.wallSeconds;
    }
    fs::remove_all(folder);
    return summary;
}

// The samples from `warmUpSeconds` on stay within kFlatMemoryShare of the first of them.
void ExpectFlatMemory(const RunSummary& s, double warmUpSeconds) {
    const size_t first = size_t(warmUpSeconds / RunMonitor::kMemorySampleSeconds);
    ASSERT_GT(s.rssSamples.size(), first + 1) << "too few memory samples";
    const auto [low, high] = std::minmax_element(s.rssSamples.begin() + long(first), s.rssSamples.end());
    ASSERT_GT(*low, 0u) << "no resident memory reading on this system";
    EXPECT_LE(double(*high), double(s.rssSamples[first]) * (1.0 + kFlatMemoryShare))
        << "resident memory grew from " << s.rssSamples[first] << " to " << *high << " bytes";
}

void ExpectSoundRun(const RunSummary& s, double seconds) {
    SCOPED_TRACE(s.ToText());
    EXPECT_GE(s.gameSeconds, seconds);
    EXPECT_EQ(s.nanDetected, 0u);
    for (double value : {s.coinsPaid, s.money, s.ragdollMinY, s.ragdollMaxY, s.longestRunSeconds})
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_GT(s.launches, 0);
    EXPECT_GE(s.launches, s.resets);
    EXPECT_LE(s.longestRunSeconds, double(RunLimits{}.heldRunSeconds) + kResetSlackSeconds)
        << "a run was held";
    // A figure that left the course is put back; the demo course should never lose it.
    EXPECT_EQ(s.outOfBounds, 0);
}

TEST(LongRunTest, TenMinutesOfTheCourseStayFiniteUnheldAndFlat) {
    ty::LogCapture quiet;
    constexpr double kSeconds = 600.0;
    const RunSummary s = RunCourse(3, kSeconds);
    ExpectSoundRun(s, kSeconds);
    ExpectFlatMemory(s, 120.0);
    std::printf("ten minutes, seed 3: %s\n", s.ToText().c_str());
    if (s.rssSamples.size() > 2) {
        const auto [low, high] = std::minmax_element(s.rssSamples.begin() + 2, s.rssSamples.end());
        std::printf("  resident memory after two minutes: %.1f .. %.1f MB\n", double(*low) / 1e6,
                    double(*high) / 1e6);
    }
}

// Label `long`: not in the normal suite (see tests/CMakeLists.txt).
TEST(LongRunHour, OneHourOnThreeSeedsStaysFiniteUnheldAndFlat) {
    ty::LogCapture quiet;
    constexpr double kSeconds = 3600.0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const RunSummary s = RunCourse(seed, kSeconds);
        ExpectSoundRun(s, kSeconds);
        ExpectFlatMemory(s, 600.0);
        std::printf("one hour, seed %llu: %s\n", static_cast<unsigned long long>(seed), s.ToText().c_str());
        if (s.rssSamples.size() > 10) {
            const auto [low, high] = std::minmax_element(s.rssSamples.begin() + 10, s.rssSamples.end());
            std::printf("  resident memory after ten minutes: %.1f .. %.1f MB\n", double(*low) / 1e6,
                        double(*high) / 1e6);
        }
    }
}

}  // namespace
}  // namespace content
