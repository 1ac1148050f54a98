// FuzzGame: one engine for the whole fuzzing process with the game's systems, course layers and hazard
// templates in a loaded scene — what the catalogue and the arrangement loaders read against in the game.
#pragma once

#include "game/Course/ObstacleTemplates.h"

namespace ty {
class Engine;
}

namespace fuzz {

struct FuzzGame {
    ty::Engine* engine = nullptr;
    KestroGames::Tumbleyard::ObstacleTemplates* templates = nullptr;
};

// Made on the first call; later calls return the same one.
FuzzGame& Game();

}  // namespace fuzz
