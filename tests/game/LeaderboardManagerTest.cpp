/*
 * Exercises LeaderboardManager against a local games service whose sign-in can be made to fail.
 * Waking activates the service, the first frame asks to sign in, and a successful sign-in reports
 * the best score and may open the board if the player had asked for it. Answers arrive on later
 * frames, so the tests run a few before checking, and they set the failure switch before the first
 * frame. A second fixture has no games service at all and checks that the same calls still return.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/LocalGamesService.h"
#include "game/HighScore.h"
#include "game/LeaderboardManager.h"
#include "support/EngineTest.h"

namespace {

class LeaderboardManagerTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        games_ = &engine.AddSystem<ty::ServiceHub>().Emplace<ty::GamesService, ty::LocalGamesService>();
    }
    // Adds the manager to an inactive object so the id is in place when it wakes. It has woken by
    // the time this returns, but no frame has run, so sign-in has not been requested yet.
    LeaderboardManager& Make(const char* boardId = "best_run") {
        ty::SceneObject& o = ty::SceneObject::Create("leaderboard");
        o.SetActive(false);
        LeaderboardManager& lm = o.Add<LeaderboardManager>();
        lm.configuredLeaderBoardId = boardId;
        o.SetActive(true);
        return lm;
    }
    ty::LocalGamesService* games_ = nullptr;
};

TEST_F(LeaderboardManagerTest, WakingActivatesAndTheFirstFrameSignsIn) {
    ty::Settings().SetInt("HighScore", 21);
    LeaderboardManager& lm = Make();
    EXPECT_EQ(LeaderboardManager::Instance.Get(), &lm);
    EXPECT_EQ(lm.leaderBoardId, "best_run");
    EXPECT_TRUE(games_->IsActivated());
    EXPECT_EQ(games_->SignInRequests(), 0);
    RunFrames(1);
    EXPECT_EQ(games_->SignInRequests(), 1);
    // The request went out in the frame before; its answer needs these further frames.
    RunFrames(2);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Info, "Authentication successful"));
    // Without a HighScore in the scene the stored best is what gets reported.
    EXPECT_EQ(games_->ReadBoard("best_run").at(0).score, 21);
    EXPECT_TRUE(log_->Contains("Score submitted successfully"));
    EXPECT_EQ(games_->BoardsShown(), 0);

    // The second manager neither replaces the first as Instance nor gets its object destroyed.
    LeaderboardManager& later = Make();
    EXPECT_EQ(LeaderboardManager::Instance.Get(), &lm) << "a later copy stays without the instance";
    EXPECT_FALSE(later.GetObject().IsDestroyed());
}

TEST_F(LeaderboardManagerTest, SubmittingWhileSignedOutDoesNothing) {
    games_->SetFailSignIn(true);
    LeaderboardManager& lm = Make();
    RunFrames(3);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "Authentication failed"));
    lm.SubmitScore(50);
    RunFrames(2);
    EXPECT_EQ(games_->ReportRequests(), 0);
    // Both the success and the failure message contain "submit", so this rules out either one.
    EXPECT_FALSE(log_->Contains("submit"));
}

TEST_F(LeaderboardManagerTest, ShowingTheBoardSignsInFirstAndGivesUpOpeningAfterTwoTries) {
    games_->SetFailSignIn(true);
    LeaderboardManager& lm = Make();
    RunFrames(3);

    // Two failed presses, then sign-in works again: the third press only signs in.
    lm.ShowLeaderboardUI();
    RunFrames(2);
    lm.ShowLeaderboardUI();
    RunFrames(2);
    // Each press while signed out adds one to the counter, whether or not the sign-in then fails.
    EXPECT_EQ(lm.openTrialCounter, 2);
    games_->SetFailSignIn(false);
    lm.ShowLeaderboardUI();
    EXPECT_EQ(lm.openTrialCounter, 3);
    RunFrames(3);
    EXPECT_TRUE(games_->IsSignedIn());
    // The third press took the counter past 2, so the sign-in it caused does not open the board.
    // Compare the next test, where the counter stands at 2 and the board does open.
    EXPECT_EQ(games_->BoardsShown(), 0);

    // Signed in, a press opens the board and clears the counter.
    lm.ShowLeaderboardUI();
    // No frame runs in between: once signed in, the press opens the board within the call.
    EXPECT_EQ(games_->BoardsShown(), 1);
    EXPECT_EQ(lm.openTrialCounter, 0);
}

TEST_F(LeaderboardManagerTest, AnEarlyAttemptOpensTheBoardOnceSignedIn) {
    games_->SetFailSignIn(true);
    LeaderboardManager& lm = Make();
    RunFrames(3);
    lm.ShowLeaderboardUI();
    RunFrames(2);
    games_->SetFailSignIn(false);
    // Two is the highest count at which a successful sign-in still opens the board, and opening it
    // resets the count to 0.
    lm.ShowLeaderboardUI();  // the second attempt
    EXPECT_EQ(lm.openTrialCounter, 2);
    RunFrames(2);
    EXPECT_EQ(games_->BoardsShown(), 1);
    EXPECT_EQ(lm.openTrialCounter, 0);
}

TEST_F(LeaderboardManagerTest, WithoutAnIdOrAServiceTheGameGoesOn) {
    LeaderboardManager& lm = Make("");
    // The warning comes on waking, before any frame. A score submitted later ends in a logged
    // failure and the game carries on.
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "no leaderboard id configured"));
    RunFrames(3);
    lm.SubmitScore(3);
    RunFrames(2);
    EXPECT_TRUE(log_->Contains("Failed to submit score"));
}

// Does not override AddSystems, so no GamesService is installed for the manager to find.
class LeaderboardWithoutServiceTest : public ty::testing::EngineTest {};

TEST_F(LeaderboardWithoutServiceTest, SignInFailsCleanly) {
    ty::SceneObject::Create("leaderboard").Add<LeaderboardManager>();
    RunFrames(2);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "no games service installed"));
    EXPECT_TRUE(log_->Contains("Authentication failed"));
    ASSERT_TRUE(LeaderboardManager::Instance);
    // These two calls have no expectations after them: the check is that they return without a
    // service.
    LeaderboardManager::Instance->ShowLeaderboardUI();
    LeaderboardManager::Instance->SubmitScore(1);
}

}  // namespace
