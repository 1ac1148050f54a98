// LeaderboardManager: signs the local player in to the games service, reports the best run to the game's
// leaderboard and opens the board for a button.
//
// The board id is configuration (the content reads it from the service settings) and becomes
// `leaderBoardId` on wake. The first copy wins Instance; a later copy stays alive without it. Service
// callbacks arrive on the main thread in a later frame; a manager gone by then ignores them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class GamesService;
}

class LeaderboardManager : public ty::Component {
  public:
    static inline ty::Ref<LeaderboardManager> Instance;
    // Attempts from this count on only sign in, without opening the board afterwards.
    static constexpr int kAttemptsThatOpenTheBoard = 3;

    std::string configuredLeaderBoardId;  // configuration
    std::string leaderBoardId;
    int openTrialCounter = 0;

    void OnWake() override;
    void OnFirstFrame() override;

    void SubmitScore(int64_t score);
    void AuthenticateUser(bool showLeaderBoard);
    void ShowLeaderboardUI();

  private:
    ty::GamesService* Service() const;
};
