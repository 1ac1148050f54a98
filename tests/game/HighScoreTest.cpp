/*
 * Plays runs on a HighScore through AddScore and ResetScore and follows a new best to each place
 * it goes: the settings, the SQLite file behind them, the leaderboard and the celebration
 * animation. The fixture wires a small scene by hand and keeps it inactive until the fields are
 * set, so a stored best has to be written before the scene is built. Reading the database directly
 * separates a value the settings merely hold from one that is already on disk. Sign-in, reports
 * and animation advance with frames, so the tests run some between an action and its check.
 */
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/LocalGamesService.h"
#include "engine/ui/TextLabel.h"
#include "game/HighScore.h"
#include "game/LeaderboardManager.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

// Stands in for the animation component: only its switch and its object's scale matter.
class Spinner : public ty::Component {};

class HighScoreTest : public ty::testing::EngineTest {
  protected:
    // Registers the local service under the GamesService interface but keeps the concrete pointer,
    // because the tests need its failure switches and its ReadBoard.
    void AddSystems(ty::Engine& engine) override {
        games_ = &engine.AddSystem<ty::ServiceHub>().Emplace<ty::GamesService, ty::LocalGamesService>();
    }

    ty::TextLabel& Label(const char* name, ty::Transform* parent = nullptr) {
        return ty::SceneObject::Create(name, parent).Add<ty::TextLabel>();
    }

    // The score labels, the flying text under its animator, and a leaderboard on "best_run".
    HighScore& MakeHighScore(bool withLeaderboard = true) {
        ty::SceneObject& root = ty::SceneObject::Create("score");
        // The object stays inactive while its fields are filled in, so HighScore wakes at the
        // SetActive(true) below with its labels and transforms already in place.
        root.SetActive(false);
        HighScore& hs = root.Add<HighScore>();
        hs.scoreText = &Label("run score", &root.GetTransform());
        hs.highscoreUItext = &Label("best score", &root.GetTransform());
        ty::SceneObject& animatorObject = ty::SceneObject::Create("animator", &root.GetTransform());
        spinner_ = &animatorObject.Add<Spinner>();
        // Starts switched off, so finding it enabled later proves that the celebration switched it
        // on.
        spinner_->SetEnabled(false);
        hs.highScoreAnimator = spinner_;
        hs.highscoreText = &Label("flying best", &animatorObject.GetTransform());
        ty::SceneObject& start = ty::SceneObject::Create("start", &root.GetTransform());
        // The z of 7 is there to be ignored: the spiral test expects every placement to have z 0.
        start.GetTransform().SetLocalPosition({-100.0f, 200.0f, 7.0f});
        ty::SceneObject& end = ty::SceneObject::Create("end", &root.GetTransform());
        end.GetTransform().SetLocalPosition({220.0f, 400.0f, 0.0f});
        hs.startPos = &start.GetTransform();
        hs.attractorTransform = &end.GetTransform();
        hs.targetScale = {2.0f, 2.0f, 1.0f};
        if (withLeaderboard) {
            ty::SceneObject& boardObject = ty::SceneObject::Create("leaderboard", &root.GetTransform());
            // The manager takes its id from configuredLeaderBoardId when it wakes, so the id has
            // to be set while the object is inactive.
            boardObject.SetActive(false);
            board_ = &boardObject.Add<LeaderboardManager>();
            board_->configuredLeaderBoardId = "best_run";
            boardObject.SetActive(true);
        }
        root.SetActive(true);
        return hs;
    }

    // The best as the settings file holds it, read through a connection of its own.
    std::optional<int> BestInTheFile() {
        // Gives nullopt when the file cannot be opened, the query cannot be prepared or the row is
        // missing, which keeps those cases apart from a stored 0.
        sqlite3* db = nullptr;
        std::optional<int> value;
        const std::string file = (DataFolder() / "settings.db").string();
        // Opening read-only makes a missing file an error instead of creating an empty one.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* read = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'HighScore'", -1, &read,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(read) == SQLITE_ROW)
                value = sqlite3_column_int(read, 0);
            // Finalizing a null statement does nothing, so this also holds when the prepare
            // failed.
            sqlite3_finalize(read);
        }
        // Closed even after a failed open, since SQLite usually hands out a handle in that case
        // too.
        sqlite3_close(db);
        return value;
    }

    // An empty board gives -1, so it cannot be mistaken for a reported score of 0.
    int64_t BoardBest() {
        auto entries = games_->ReadBoard("best_run");
        return entries.empty() ? -1 : entries[0].score;
    }

    // None of these pointers own anything. AddSystems sets games_, MakeHighScore sets spinner_,
    // and board_ stays null when the scene is built without a leaderboard.
    ty::LocalGamesService* games_ = nullptr;
    LeaderboardManager* board_ = nullptr;
    Spinner* spinner_ = nullptr;
};

TEST_F(HighScoreTest, WakingReadsTheStoredBest) {
    ty::Settings().SetInt("HighScore", 31);
    HighScore& hs = MakeHighScore(false);
    EXPECT_EQ(HighScore::Instance.Get(), &hs);
    EXPECT_EQ(hs.highScore, 31);
    EXPECT_EQ(hs.highscoreUItext->Text(), "31");
    EXPECT_FALSE(hs.highscoreText->GetObject().IsActive());
}

// A best stored wider than int (2^31) stays the best: a later, smaller run never writes over it.
TEST_F(HighScoreTest, ABestPastTheTopOfIntIsNotOverwrittenByASmallerRun) {
    constexpr int64_t kStored = int64_t(1) << 31;
    // Creates the row first: an UPDATE that matches no row changes nothing and still returns
    // SQLITE_OK.
    ty::Settings().SetInt("HighScore", 0);
    {
        sqlite3* db = nullptr;
        const std::string file = (DataFolder() / "settings.db").string();
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // SetInt cannot carry 2147483648, one more than the largest 32-bit int, so the value is
        // written with SQL behind the settings' back.
        const std::string write =
            "UPDATE settings SET value = " + std::to_string(kStored) + " WHERE key = 'HighScore'";
        ASSERT_EQ(sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    HighScore& hs = MakeHighScore(false);
    // Cut to 32 bits, 2^31 would read as -2147483648, and the run of 100 below would then count as
    // a new best. Only the sign is checked, not the exact value the best is held as.
    EXPECT_GT(hs.highScore, 0) << "the stored best wrapped to a negative number";
    hs.AddScore(100);
    hs.ResetScore();
    EXPECT_FALSE(hs.IsCelebrating());
    // Pausing writes out whatever waits, so a wrong overwrite would be in the file before it is
    // read below.
    GetEngine().Pause(true);
    sqlite3* db = nullptr;
    const std::string file = (DataFolder() / "settings.db").string();
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'HighScore'", -1, &read, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    // Read as 64 bits, because sqlite3_column_int, as used in BestInTheFile, would keep only the
    // lower 32.
    EXPECT_EQ(sqlite3_column_int64(read, 0), kStored);
    sqlite3_finalize(read);
    sqlite3_close(db);
}

TEST_F(HighScoreTest, AFirstRunOf12IsStoredCelebratedAndReported) {
    HighScore& hs = MakeHighScore();
    RunFrames(3);  // signed in
    ASSERT_TRUE(games_->IsSignedIn());
    // Twelve single points rather than one call with 12, so the label also shows that AddScore
    // adds up.
    for (int i = 0; i < 12; ++i)
        hs.AddScore(1);
    EXPECT_EQ(hs.scoreText->Text(), "12");
    // ResetScore ends the run: it compares the score with the best, stores and celebrates a higher
    // one, and sets the current score back to 0.
    hs.ResetScore();
    EXPECT_EQ(hs.highScore, 12);
    EXPECT_EQ(ty::Settings().GetInt("HighScore", 0), 12);
    EXPECT_EQ(hs.currentScore, 0);
    EXPECT_EQ(hs.scoreText->Text(), "0");
    EXPECT_TRUE(hs.IsCelebrating());
    EXPECT_TRUE(hs.highscoreText->GetObject().IsActive());
    EXPECT_EQ(hs.highscoreText->Text(), "12");
    EXPECT_TRUE(spinner_->IsEnabled());
    RunFrames(2);
    EXPECT_EQ(BoardBest(), 12);
    EXPECT_TRUE(log_->Contains("Score submitted successfully"));
}

// The run ends inside a frame, so the best is written at the next checkpoint rather than there.
TEST_F(HighScoreTest, ANewBestIsReadAtOnceAndWrittenAtPauseOrQuitNotOnTheFrame) {
    struct Case {
        const char* name;
        std::function<void(ty::Engine&)> checkpoint;
    };
    const Case cases[] = {
        {"pause", [](ty::Engine& e) { e.Pause(true); }},
        {"quit", [](ty::Engine& e) { e.Quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh engine, since the previous one was left paused or quit.
        Restart();
        // SetInt reaches the file at once, so the row holds 0 and the later 0 from BestInTheFile
        // means "not yet written" rather than "no row".
        ty::Settings().SetInt("HighScore", 0);
        HighScore& hs = MakeHighScore(false);
        hs.AddScore(12);
        hs.ResetScore();
        RunFrames(2);
        // The settings answer with the waiting value of 12 while the file still holds 0.
        EXPECT_EQ(ty::Settings().GetInt("HighScore", 0), 12);
        EXPECT_EQ(BestInTheFile(), 0);
        c.checkpoint(GetEngine());
        EXPECT_EQ(BestInTheFile(), 12);
    }
}

// While the game runs without a pause, the engine still writes a best that has waited long enough.
TEST_F(HighScoreTest, ANewBestReachesTheFileAtTheEndOfAFrameOnceItHasWaitedTheInterval) {
    ty::Settings().SetInt("HighScore", 0);
    // With an interval of zero a waiting value is due immediately, yet it is still written only
    // when a frame ends, hence the 0 before RunFrames(1) and the 7 after it.
    ty::Settings().SetDeferredInterval(std::chrono::seconds(0));
    HighScore& hs = MakeHighScore(false);
    hs.AddScore(7);
    hs.ResetScore();
    EXPECT_EQ(BestInTheFile(), 0);
    RunFrames(1);
    EXPECT_EQ(BestInTheFile(), 7);
}

TEST_F(HighScoreTest, ANewBestSurvivesARestart) {
    HighScore& hs = MakeHighScore(false);
    hs.AddScore(9);
    hs.ResetScore();
    // Neither Pause nor Quit is called here, so the restart itself has to bring the waiting best
    // to the file.
    Restart();
    EXPECT_EQ(ty::Settings().GetInt("HighScore", 0), 9);
    EXPECT_EQ(MakeHighScore(false).highScore, 9);
}

TEST_F(HighScoreTest, TheCelebrationSpiralsOutThenFliesToTheCorner) {
    HighScore& hs = MakeHighScore(false);
    hs.AddScore(5);
    const ty::Transform& text = hs.highscoreText->GetTransform();
    const ty::Transform& grower = spinner_->GetTransform();
    // Runs one frame before the celebration starts, so that its first step, taken inside
    // ResetScore, already uses a 1/60 s frame time.
    RunFrames(1);  // frames of 1/60 s from here on
    hs.ResetScore();
    // The first step runs at once: a fifteenth of the turn (24 degrees) out at radius 10 + 140 / 15, around
    // the start (-100, 200), whose z is dropped.
    EXPECT_TRUE(hs.highscoreText->GetObject().IsActive());
    // The radius is 19.333, so x = -100 + 19.333 * cos 24° = -82.338 and y = 200 + 19.333 * sin
    // 24° = 207.864.
    EXPECT_NEAR(text.LocalPosition().x, -82.338f, 1e-2f);
    EXPECT_NEAR(text.LocalPosition().y, 207.864f, 1e-2f);
    RunFrames(1);
    // Two fifteenths of the way: 48 degrees at radius 10 + 280 / 15 = 28.667, which gives x = -100
    // + 19.182 and y = 200 + 21.303.
    EXPECT_NEAR(text.LocalPosition().x, -80.818f, 1e-2f);
    EXPECT_NEAR(text.LocalPosition().y, 221.303f, 1e-2f);
    // Every placement stays in the plane, between the inner and outer radius.
    float maxRadius = 0.0f;
    // The spinner is enabled only during the spiral, so this loop ends where the flight begins,
    // while IsCelebrating() stays true until the text arrives.
    while (spinner_->IsEnabled()) {
        const ty::Vec3 p = text.LocalPosition();
        EXPECT_EQ(p.z, 0.0f);
        const float r = glm::length(ty::Vec2(p) - ty::Vec2(-100.0f, 200.0f));
        EXPECT_GE(r, 10.0f - 1e-3f);
        EXPECT_LE(r, 150.0f + 1e-3f);
        maxRadius = std::max(maxRadius, r);
        RunFrames(1);
    }
    EXPECT_NEAR(maxRadius, 150.0f, 1e-3f) << "the spiral ends on its outer radius";
    // The flight goes from the end of the spiral to the corner, growing to the target scale.
    while (hs.IsCelebrating()) {
        EXPECT_GE(grower.LocalScale().x, 1.0f);
        RunFrames(1);
    }
    EXPECT_NEAR(text.LocalPosition().x, 220.0f, 1e-3f);
    EXPECT_NEAR(text.LocalPosition().y, 400.0f, 1e-3f);
    EXPECT_EQ(grower.LocalScale(), hs.targetScale);
    EXPECT_FALSE(hs.highscoreText->GetObject().IsActive());
    EXPECT_EQ(hs.highscoreUItext->Text(), "5");
}

TEST_F(HighScoreTest, AnEqualOrLowerRunKeepsTheOldBest) {
    ty::Settings().SetInt("HighScore", 12);
    HighScore& hs = MakeHighScore();
    RunFrames(3);
    // Signing in reports the stored best of 12, so that message is removed before checking that
    // the runs report nothing.
    log_->Clear();
    // The 12 checks that the comparison is strict: matching the best is not a new best.
    for (int score : {12, 3}) {
        hs.AddScore(score);
        hs.ResetScore();
        EXPECT_EQ(hs.highScore, 12);
        EXPECT_FALSE(hs.IsCelebrating());
        EXPECT_FALSE(hs.highscoreText->GetObject().IsActive());
        EXPECT_EQ(hs.scoreText->Text(), "0");
    }
    RunFrames(2);
    EXPECT_FALSE(log_->Contains("Score submitted"));
}

TEST_F(HighScoreTest, ABestReachedSignedOutIsReportedAtTheNextSignIn) {
    // Must come before the first frame, because that is when the manager asks to sign in.
    games_->SetFailSignIn(true);
    HighScore& hs = MakeHighScore();
    RunFrames(3);
    EXPECT_TRUE(log_->Contains("Authentication failed"));
    hs.AddScore(9);
    hs.ResetScore();
    RunFrames(2);
    EXPECT_EQ(ty::Settings().GetInt("HighScore", 0), 9);
    // An empty board alone could also mean a report that failed, so the request count below is
    // checked as well.
    EXPECT_EQ(BoardBest(), -1) << "nothing reported while signed out";
    EXPECT_EQ(games_->ReportRequests(), 0);

    games_->SetFailSignIn(false);
    // Nothing retries by itself here. This new sign-in succeeds, and its success is what sends the
    // best of 9 that was kept while signed out.
    board_->AuthenticateUser(false);
    RunFrames(3);
    EXPECT_TRUE(log_->Contains("Authentication successful"));
    EXPECT_EQ(BoardBest(), 9);
    EXPECT_TRUE(log_->Contains("Score submitted successfully"));
}

TEST_F(HighScoreTest, AReportThatFailsIsLogged) {
    HighScore& hs = MakeHighScore();
    RunFrames(3);
    // Clears what the sign-in logged, so both checks at the end concern only this run's report.
    log_->Clear();
    games_->SetFailReports(true);
    hs.AddScore(4);
    hs.ResetScore();
    RunFrames(2);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "Failed to submit score"));
    EXPECT_FALSE(log_->Contains("Score submitted successfully"));
}

}  // namespace
}  // namespace KestroGames
