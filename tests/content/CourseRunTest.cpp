// End-to-end runs of the first course with its demo hazards, headless, as `tumbleyard --headless
// --demo-course data/demo-course.json` runs it.
#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/DemoCourse.h"
#include "content/HazardTemplates.h"
#include "content/RunMonitor.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/services/LocalGamesService.h"
#include "engine/services/Service.h"
#include "game/Course/Ragdoll.h"
#include "game/HighScore.h"
#include "game/LeaderboardManager.h"
#include "support/EngineTest.h"

namespace content {
namespace {

class CourseRunTest : public ty::testing::EngineTest {
  protected:
    DemoCourseChoice demo_;
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
    }
    RunSummary Run(double seconds) {
        ty::HeadlessLoop loop(GetEngine());
        ty::HeadlessRunLimits limits;
        limits.maxSeconds = seconds;
        loop.Run(limits);
        RunMonitor* monitor = RunMonitor::Find();
        EXPECT_NE(monitor, nullptr);
        return monitor ? monitor->Summary() : RunSummary{};
    }
};

TEST_F(CourseRunTest, TheCycleRunsTheWholeDemoCourseAgainAndAgainWithoutNaNOrWarnings) {
    RunSummary s = Run(120.0);
    EXPECT_GE(s.resets, 5);
    // Every reset is followed by a launch: the cycle never stalls.
    EXPECT_GE(s.launches, s.resets);
    // Nearly every run goes all the way down: a launch that left the figure on the platform, or a hazard
    // that held it halfway, would show here.
    EXPECT_GE(s.runsToFloor * 4, s.resets * 3) << s.ToText();
    EXPECT_EQ(s.nanDetected, 0u);
    EXPECT_LT(s.ragdollMinY, CourseLayout::kFloorTop + 1.0) << "the figure reaches the landing floor";
    EXPECT_GT(s.ragdollMaxY, CourseLayout::FigureStart().y) << "and starts from the platform";
    for (const auto& entry : log_->Entries()) {
        EXPECT_LT(int(entry.level), int(ty::LogLevel::Warning)) << entry.text;
    }
}

// The road of one hit, end to end: the demo hazards knock coins out of the figure, every coin reaches the
// wallet, the run score counts them and the best run is stored when the figure is reset.
TEST_F(CourseRunTest, TheDemoHazardsPayCoinsIntoTheWalletAndTheBestRunIsStored) {
    RunSummary s = Run(300.0);
    ASSERT_GT(s.resets, 0);
    EXPECT_GT(s.coinsPaid, 0.0);
    EXPECT_EQ(s.walletGrowth, s.coinsPaid) << "the wallet grew by exactly what the coins paid";
    EXPECT_GT(s.bestRunScore, 0) << "the run score grew";
    EXPECT_EQ(s.highScore, s.bestRunScore) << "the best run is the one kept";
    EXPECT_LE(double(s.highScore), s.coinsPaid);

    // Every kind is on the figure's way: each hits (or, for the fan, blows on it) in most runs. The bomb
    // goes off at the first touch and is gone from then on: it hits in one run, once.
    ASSERT_EQ(s.hazardHits.size(), std::size(kHazardKinds)) << s.ToText();
    for (const HazardHits& h : s.hazardHits) {
        if (h.kind == "bomb") {
            EXPECT_EQ(h.hits, 1) << s.ToText();
            EXPECT_EQ(h.runs, 1) << s.ToText();
            continue;
        }
        EXPECT_GE(h.runs * 3, s.resets * 2) << h.kind << ": " << s.ToText();
        EXPECT_GE(h.hits, h.runs);
    }

    // And reported: the leaderboard holds the best of real play.
    ASSERT_NE(LeaderboardManager::Instance.Get(), nullptr);
    auto* games = dynamic_cast<ty::LocalGamesService*>(ty::FindService<ty::GamesService>());
    ASSERT_NE(games, nullptr);
    const auto board = games->ReadBoard(LeaderboardManager::Instance->leaderBoardId);
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(board[0].score, s.highScore);

    // Stored, not only shown: a restarted game reads the same best.
    const int stored = s.highScore;
    Restart();
    EXPECT_EQ(ty::Settings().GetInt(KestroGames::HighScore::kHighScoreKey, 0), stored);
}

}  // namespace
}  // namespace content
