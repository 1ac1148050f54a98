// ObstacleCatalogueFile: where the game's hazard catalogue lives (data/obstacles.json) and the one call
// that reads it against the registered hazard templates.
#pragma once

#include <filesystem>

#include "game/Course/ObstacleCatalogue.h"

namespace content {

std::filesystem::path ObstacleCatalogueFile();

// Reads data/obstacles.json; each entry configures the template registered for its kind.
KestroGames::Tumbleyard::ObstacleCatalogueEntries LoadObstacleCatalogue(
    const KestroGames::Tumbleyard::ObstacleTemplates& templates);

}  // namespace content
