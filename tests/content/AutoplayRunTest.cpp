// Seeded autoplay runs of the first course, the whole game playing itself headless as the executable's
// --autoplay does: two runs of the same seed give the same report (all but wall times and memory), a
// short soak holds the soak rules, and the bot buys and places hazards, earns and has its course saved.
// The runs start on the course itself: the start scene's consent card and loading are the plans' own
// business, tested with them.
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

#include "content/Autoplay.h"
#include "content/AutoplayRecorder.h"
#include "content/AutoplayReport.h"
#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/RunMonitor.h"
#include "content/SoakRules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/Autoplay/AutoplayBot.h"
#include "game/SaveLoad/CourseSaveText.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "gtest/gtest.h"

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr double kRunSeconds = 150.0;
constexpr uint64_t kSeed = 11;

struct AutoplayRun {
    nlohmann::json report;
    SoakVerdict verdict;
    int plans = 0;
    // The hazards of the course save the run left, read back through the save's reader.
    std::optional<size_t> savedHazards;
};

AutoplayRun RunAutoplay(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("tumbleyard-autoplay-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    AutoplayRun run;
    {
        ty::LogCapture quiet;
        ty::EngineOptions options;
        options.dataFolder = folder;
        options.seed = kSeed;
        ty::Engine engine(options);
        RegisterScenes();
        engine.GetScenes().LoadNow(engine.GetScenes().IndexOf(kCourseSceneName));
        run.plans = int(StartAutoplay(kSeed).Plans().size());
        AutoplayRecorder& recorder = StartAutoplayRecorder(kRunSeconds);
        ty::HeadlessLoop loop(engine);
        ty::HeadlessRunLimits limits;
        limits.maxSeconds = kRunSeconds;
        const ty::HeadlessRunResult result = loop.Run(limits);
        engine.Quit();
        recorder.Finish();
        RunSummary summary;
        if (RunMonitor* monitor = RunMonitor::Find())
            summary = monitor->Summary();
        summary.frames = result.frames;
        summary.gameSeconds = result.gameSeconds;
        summary.wallSeconds = result.wallSeconds;
        const double minutes = result.gameSeconds / 60.0;
        run.verdict = CheckSoakRules(SoakFiguresOf(recorder, minutes));
        run.report = nlohmann::json::parse(
            AddAutoplayToReport(summary.ToJson(), recorder, run.verdict, kSeed, minutes));
        if (const auto text = KestroGames::JsonSaveSystem::Load("/KestroGamesSave/", 0)) {
            const auto read = KestroGames::CourseSaveText::Read(*text, "the run's save", {});
            if (read.outcome == KestroGames::CourseSaveText::Outcome::Read)
                run.savedHazards = read.save.ids.size();
        }
    }
    fs::remove_all(folder);
    return run;
}

class AutoplayRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        first_ = new AutoplayRun(RunAutoplay("first"));
        second_ = new AutoplayRun(RunAutoplay("second"));
    }
    static void TearDownTestSuite() {
        delete first_;
        delete second_;
        first_ = second_ = nullptr;
    }
    // The report without what the machine decides: wall time and resident memory.
    static nlohmann::json Deterministic(nlohmann::json report) {
        report.erase("wallSeconds");
        report.erase("rssSamples");
        report["autoplay"].erase("memory");
        // It takes the memory rule in too (judged only on long runs).
        report["autoplay"].erase("held");
        return report;
    }
    static AutoplayRun* first_;
    static AutoplayRun* second_;
};

AutoplayRun* AutoplayRunTest::first_ = nullptr;
AutoplayRun* AutoplayRunTest::second_ = nullptr;

TEST_F(AutoplayRunTest, TwoRunsOfTheSameSeedGiveTheSameReport) {
    const nlohmann::json& a = first_->report;
    ASSERT_TRUE(a.contains("autoplay"));
    EXPECT_GE(a["gameSeconds"].get<double>(), kRunSeconds);
    EXPECT_GT(a["launches"].get<int>(), 0);
    ASSERT_EQ(a["autoplay"]["courses"].size(), 1u);
    EXPECT_EQ(a["autoplay"]["courses"][0]["level"], 0);
    EXPECT_GT(a["autoplay"]["courses"][0]["runs"].get<int>(), 0);
    EXPECT_GT(a["autoplay"]["samples"].get<int>(), 0);
    EXPECT_EQ(a["autoplay"]["memory"]["rssSamples"].size(), 3u) << "one a game minute from the start";
    EXPECT_EQ(Deterministic(first_->report), Deterministic(second_->report))
        << first_->report["autoplay"].dump(1) << "\n---\n"
        << second_->report["autoplay"].dump(1);
}

TEST_F(AutoplayRunTest, AShortSoakHoldsTheRules) {
    for (const AutoplayRun* run : {first_, second_}) {
        EXPECT_TRUE(run->verdict.Held()) << run->verdict.ToText();
        const nlohmann::json& soak = run->report["autoplay"]["soak"];
        EXPECT_EQ(soak["nonFiniteValues"], 0);
        EXPECT_LE(soak["longestCycleSeconds"].get<double>(), kMostCycleSeconds);
        EXPECT_GE(soak["savesWritten"].get<int>(), 1) << "the quit's save at least";
        EXPECT_GE(soak["savesReadable"].get<int>(), 1);
        EXPECT_EQ(soak["savesFailed"], 0);
        EXPECT_TRUE(soak["held"].get<bool>());
        EXPECT_TRUE(run->report["autoplay"]["memory"]["held"].get<bool>());
        EXPECT_TRUE(run->report["autoplay"]["held"].get<bool>());
        EXPECT_FALSE(run->verdict.memory.judged) << "minutes are too short to judge memory";
    }
}

TEST_F(AutoplayRunTest, TheBotBuysAndPlacesHazardsEarnsAndItsCourseIsSaved) {
    if (first_->plans == 0)
        GTEST_SKIP() << "the autoplay has no plans on this build: nothing can be bought";
    const nlohmann::json& course = first_->report["autoplay"]["courses"][0];
    int bought = 0;
    for (const auto& [kind, count] : course["hazardsBought"].items())
        bought += count.get<int>();
    EXPECT_GT(bought, 0) << course.dump(1);
    EXPECT_GT(first_->report["coinsPaid"].get<double>(), 0.0) << "the placed hazards knock coins out";
    EXPECT_GT(course["incomePerMinute"].get<double>(), 0.0);
    EXPECT_GT(course["coinsPerRun"].get<double>(), 0.0);
    ASSERT_TRUE(first_->savedHazards.has_value()) << "the course save reads back";
    // A bomb takes itself off the course when it goes off, so the save may hold fewer than were bought.
    EXPECT_GT(*first_->savedHazards, 0u);
}

}  // namespace
}  // namespace content
