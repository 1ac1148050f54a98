/*
 * Links the game to the games service, which is looked up again for each operation. Sign-in starts
 * on the first frame; its success callback submits the best score and, if asked, goes on to
 * ShowLeaderboardUI. That method opens the board when signed in and otherwise goes back through
 * AuthenticateUser, with openTrialCounter limiting how often the two can call each other.
 */
#include "game/LeaderboardManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/GamesService.h"
#include "game/HighScore.h"

ty::GamesService* LeaderboardManager::Service() const {
    return ty::FindService<ty::GamesService>();
}

void LeaderboardManager::OnWake() {
    leaderBoardId = configuredLeaderBoardId;
    if (leaderBoardId.empty())
        ty::Log::Warning(
            "LeaderboardManager '{}': no leaderboard id configured; set \"leaderboardId\" in "
            "data/services.json. Scores stay on this device.",
            GetObject().Name());
    if (ty::GamesService* service = Service())
        service->Activate();
    else
        ty::Log::Warning("LeaderboardManager '{}': no games service installed; sign-in will fail",
                         GetObject().Name());
    openTrialCounter = 0;
    if (!Instance)
        Instance = this;
}

void LeaderboardManager::OnFirstFrame() {
    // False keeps the board from opening by itself at start-up.
    AuthenticateUser(false);
}

void LeaderboardManager::AuthenticateUser(bool showLeaderBoard) {
    ty::GamesService* service = Service();
    if (!service) {
        ty::Log::Warning("Authentication failed");
        return;
    }
    // The callback holds a Ref instead of a bare this, so it can test whether the manager still
    // exists.
    ty::Ref<LeaderboardManager> self(this);
    service->SignIn([self, showLeaderBoard](bool success) {
        if (!success) {
            ty::Log::Warning("Authentication failed");
            return;
        }
        ty::Log::Info("Authentication successful");
        if (!self)
            return;
        // The best may have been reached while signed out: report the stored best every time.
        int best = KestroGames::HighScore::Instance
                       ? KestroGames::HighScore::Instance->highScore
                       : ty::Settings().GetInt(KestroGames::HighScore::kHighScoreKey, 0);
        self->SubmitScore(best);
        if (showLeaderBoard)
            self->ShowLeaderboardUI();
    });
}

void LeaderboardManager::ShowLeaderboardUI() {
    ty::GamesService* service = Service();
    if (service && service->IsSignedIn()) {
        openTrialCounter = 0;
        service->ShowBoard(leaderBoardId);
        return;
    }
    // The first and second signed-out calls pass true, so a successful sign-in returns here to
    // open the board; the third passes false and ends the chain. The count goes back to zero once
    // the board opens.
    ++openTrialCounter;
    AuthenticateUser(openTrialCounter < kAttemptsThatOpenTheBoard);
}

void LeaderboardManager::SubmitScore(int64_t score) {
    ty::GamesService* service = Service();
    // A score that arrives while signed out is dropped without a log line; the next successful
    // sign-in submits the best again.
    if (!service || !service->IsSignedIn())
        return;
    service->ReportScore(score, leaderBoardId, [](bool success) {
        if (success)
            ty::Log::Info("Score submitted successfully");
        else
            ty::Log::Warning("Failed to submit score");
    });
}
