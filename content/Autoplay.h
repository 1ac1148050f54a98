// Autoplay: the game playing itself (`tumbleyard --headless --autoplay`). StartAutoplay builds the kept
// object with the bot and its plans, in the order they get the turn; call it once the start scene is
// open. The bot plays through the same widgets a player presses, so it needs nothing else from the game.
#pragma once

#include <cstdint>

namespace KestroGames::Autoplay {
class AutoplayBot;
}

namespace content {

KestroGames::Autoplay::AutoplayBot& StartAutoplay(uint64_t seed);

}  // namespace content
