// The hazard catalogue (data/obstacles.json) as the game reads it: from a file, against the registered
// hazard templates, which each accepted entry tunes.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzScratch.h"
#include "game/Course/ObstacleCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzGame& game = fuzz::Game();
    const auto file = fuzz::ScratchFolder() / "obstacles.json";
    fuzz::WriteBytes(file, data, size);
    KestroGames::Tumbleyard::ObstacleCatalogue::Load(file, *game.templates);
    return 0;
}
