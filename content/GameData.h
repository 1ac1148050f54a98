// GameData: where the game's own shipped data lives (data/ in the source tree: the hazard catalogue, the
// demo course, the service settings) — not the player's data folder, which engine/core/Files resolves.
#pragma once

#include <filesystem>
#include <string_view>

namespace content {

inline std::filesystem::path GameDataFile(std::string_view name) {
    return std::filesystem::path(TUMBLEYARD_GAME_DATA_DIR) / name;
}

}  // namespace content
