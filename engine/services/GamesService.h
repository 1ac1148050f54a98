// GamesService: the platform's games service — a signed-in local player and leaderboards.
//
// Activate the platform once, sign the local player in, report scores to a board by its id and show a
// board. Completion callbacks never run inside the call that asked for them: they arrive on the main
// thread in a later frame, when the service hub steps the service (see Service.h). The board id comes
// from the game's configuration. The local implementation is LocalGamesService. Depends on Service.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/services/Service.h"

namespace ty {

class GamesService : public Service {
  public:
    using Completion = std::function<void(bool success)>;

    virtual void Activate() = 0;
    virtual bool IsActivated() const = 0;
    virtual void SignIn(Completion done) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void ReportScore(int64_t score, std::string_view boardId, Completion done) = 0;
    virtual void ShowBoard(std::string_view boardId) = 0;
};

}  // namespace ty
