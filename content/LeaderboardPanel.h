// LeaderboardPanel: the panel the local games service opens to show a board — its own screen canvas over
// every game canvas, a backdrop that catches every press, the top ten entries and a close button.
// EnsureServices hands it to the local games service; without an interface system nothing is built.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/LocalGamesService.h"

namespace ty {
class SceneObject;
}

namespace content {

ty::Ref<ty::SceneObject> ShowLeaderboardPanel(std::string_view boardId,
                                              const std::vector<ty::LeaderboardEntry>& entries);

}  // namespace content
