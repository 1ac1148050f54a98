// The run limits file: good values are taken, each bad one is refused with its field named and its
// default kept.
#include "content/RunLimits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/CourseSceneSave.h"
#include "content/RunMonitor.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/Course/Ragdoll.h"
#include "game/SaveLoad/SaveHelper.h"
#include "support/EngineTest.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Needs no engine: the loader is given the figure's start and a path, and returns plain values.
class RunLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side from writing to the
        // same file.
        file_ = fs::temp_directory_path() / ("tumbleyard-run-limits-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Removing a path that does not exist is not an error, which the missing-file test relies on.
    void TearDown() override { fs::remove(file_); }
    // The stream is a temporary, closed before the loader opens the file. The figure's start goes
    // along because a box that leaves it out is refused.
    RunLimits Load(const std::string& text) {
        std::ofstream(file_) << text;
        return LoadRunLimits(CourseLayout::FigureStart(), file_);
    }
    fs::path file_;
};

TEST_F(RunLimitsTest, TheShippedFileIsTakenWithoutAWord) {
    ty::LogCapture capture;
    const RunLimits limits = LoadRunLimits(CourseLayout::FigureStart());
    EXPECT_FLOAT_EQ(limits.heldRunSeconds, 55.0f);
    EXPECT_TRUE(glm::all(glm::lessThan(limits.boundsMin, CourseLayout::FigureStart())));
    EXPECT_TRUE(glm::all(glm::greaterThan(limits.boundsMax, CourseLayout::FigureStart())));
    // An entry of any level fails this, not just a warning.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(RunLimitsTest, GoodValuesAreTaken) {
    const RunLimits limits =
        Load(R"({"heldRunSeconds": 90, "courseBounds": {"min": [-1, -5, -10], "max": [1, 20, 10]}})");
    EXPECT_FLOAT_EQ(limits.heldRunSeconds, 90.0f);
    EXPECT_EQ(limits.boundsMin, ty::Vec3(-1, -5, -10));
    EXPECT_EQ(limits.boundsMax, ty::Vec3(1, 20, 10));
}

TEST_F(RunLimitsTest, BadValuesKeepTheirDefaultsAndNameTheField) {
    struct Case {
        const char* text;
        const char* field;  // in the warning
        bool heldKept;
        bool boxKept;
    };
    // Both 1e300 and 1e39 are valid as doubles but beyond the largest float, about 3.4e38. The box
    // with min x 1 and max x -1 is inside out, and the one from z 10 to 20 is well formed but
    // leaves out the figure's start. The last row is valid JSON whose outermost value is an array.
    const Case cases[] = {
        {R"({"heldRunSeconds": -1})", "heldRunSeconds", true, true},
        {R"({"heldRunSeconds": 0})", "heldRunSeconds", true, true},
        {R"({"heldRunSeconds": 1e300})", "heldRunSeconds", true, true},
        {R"({"heldRunSeconds": "60"})", "heldRunSeconds", true, true},
        {R"({"courseBounds": {"min": [-1, -5], "max": [1, 20, 10]}})", "courseBounds.min", true, true},
        {R"({"courseBounds": {"min": [-1, -5, -10], "max": [1, 1e39, 10]}})", "courseBounds.max", true, true},
        {R"({"courseBounds": {"min": [1, -5, -10], "max": [-1, 20, 10]}})", "empty on some axis", true, true},
        {R"({"courseBounds": {"min": [-1, -5, 10], "max": [1, 20, 20]}})", "does not hold the figure's start",
         true, true},
        {R"({"courseBounds": [0, 1]})", "courseBounds", true, true},
        {R"([[[[1]]]])", "is not a JSON object", true, true},
    };
    const RunLimits defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so a warning from an earlier one cannot satisfy the checks.
        ty::LogCapture capture;
        const RunLimits limits = Load(c.text);
        EXPECT_TRUE(capture.Contains(c.field));
        EXPECT_TRUE(capture.Contains(file_.string()));
        EXPECT_FLOAT_EQ(limits.heldRunSeconds, defaults.heldRunSeconds);
        // The box is taken whole or not at all: in the 1e39 case the min corner is good, yet it
        // keeps its default along with the bad max.
        EXPECT_EQ(limits.boundsMin, defaults.boundsMin);
        EXPECT_EQ(limits.boundsMax, defaults.boundsMax);
    }
}

TEST_F(RunLimitsTest, AMissingFileGivesTheDefaultsWithAWarning) {
    ty::LogCapture capture;
    // Nothing has written file_ in this test, so the path names no file.
    const RunLimits limits = LoadRunLimits(CourseLayout::FigureStart(), file_);
    EXPECT_FLOAT_EQ(limits.heldRunSeconds, RunLimits{}.heldRunSeconds);
    EXPECT_TRUE(capture.ContainsAt(ty::LogLevel::Warning, "not found"));
}

// The limits on the real course: each ends runs early, the report counts them, and the cycle goes on.
class RunLimitsCourseTest : public ty::testing::EngineTest {};

TEST_F(RunLimitsCourseTest, TightLimitsEndRunsEarlyAndTheCycleGoesOn) {
    struct Case {
        const char* what;
        std::function<void(Ragdoll&)> tighten;
        // A pointer to the counter this case should raise, so one loop can check a different field
        // of the report for each limit.
        int RunSummary::*counted;
    };
    const Case cases[] = {
        {"a held limit of 5 s", [](Ragdoll& r) { r.heldRunSeconds = 5.0f; }, &RunSummary::heldResets},
        {"a box that ends above the floor", [](Ragdoll& r) { r.boundsMin.y = 6.0f; },
         &RunSummary::outOfBounds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case needs a new engine, figure and report, or the first case's tight limit
        // and counts would carry over.
        Restart();
        log_->Clear();
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
        ASSERT_NE(Ragdoll::Instance.Get(), nullptr);
        // Loading the course gives the figure the limits from the file, so they are tightened
        // after the load and before the first frame of the loop.
        c.tighten(*Ragdoll::Instance);
        ty::HeadlessRunLimits limits;
        // Five ended runs in 90 s of game time leave 18 s for each, against a held limit of 5 s in
        // the first case.
        limits.maxSeconds = 90.0;
        ty::HeadlessLoop(GetEngine()).Run(limits);
        ASSERT_NE(RunMonitor::Find(), nullptr);
        const RunSummary s = RunMonitor::Find()->Summary();
        SCOPED_TRACE(s.ToText());
        EXPECT_GE(s.*c.counted, 5);
        // A run may end for other reasons too, so the resets can outnumber the counted ones.
        // Launches can in turn be ahead of resets, since the last run may still be going when time
        // is up.
        EXPECT_GE(s.resets, s.*c.counted);
        EXPECT_GE(s.launches, s.resets);
        EXPECT_EQ(s.nanDetected, 0u);
        // Well under the shipped limit of 55 s, so a run that missed its tightened limit would
        // show up here.
        EXPECT_LE(s.longestRunSeconds, 15.0);
        // Ending a run by a limit is ordinary play and must not be logged as a warning.
        for (const auto& entry : log_->Entries())
            EXPECT_LT(int(entry.level), int(ty::LogLevel::Warning)) << entry.text;
    }
}

// A course start reads the file once: one warning for a bad field, and the figure and the save keep to the
// same box (the save's widened by its margin).
TEST_F(RunLimitsCourseTest, ACourseStartReadsTheLimitsOnceForTheFigureAndTheSave) {
    const fs::path file = DataFolder() / "run-limits.json";
    // One bad field beside a good box: the held limit falls back to its default while the box is
    // still taken.
    std::ofstream(file)
        << R"({"heldRunSeconds": -1, "courseBounds": {"min": [-2, -10, -20], "max": [2, 30, 30]}})";
    // The path has to be set before the load, which is when the course reads it, and is emptied
    // afterwards so that later course starts in this process do not use this test's file.
    UseRunLimitsFile(file);
    ty::LogCapture capture;
    RegisterScenes();
    GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
    UseRunLimitsFile({});
    // A separate read for the save would log the bad field a second time and make this 2.
    EXPECT_EQ(capture.Count("heldRunSeconds"), 1) << "the file is read once";
    ASSERT_TRUE(Ragdoll::Instance);
    ASSERT_TRUE(KestroGames::SaveHelper::Instance);
    const Ragdoll& figure = *Ragdoll::Instance;
    const KestroGames::SaveHelper& save = *KestroGames::SaveHelper::Instance;
    EXPECT_FLOAT_EQ(figure.heldRunSeconds, RunLimits{}.heldRunSeconds);
    EXPECT_EQ(figure.boundsMin, ty::Vec3(-2, -10, -20));
    EXPECT_EQ(figure.boundsMax, ty::Vec3(2, 30, 30));
    // The margin widens the box on each axis and at both ends: with a margin of m, x runs from -2
    // - m to 2 + m.
    EXPECT_EQ(save.courseBounds.min, figure.boundsMin - ty::Vec3(kSavedHazardMargin));
    EXPECT_EQ(save.courseBounds.max, figure.boundsMax + ty::Vec3(kSavedHazardMargin));
}

}  // namespace
}  // namespace content
