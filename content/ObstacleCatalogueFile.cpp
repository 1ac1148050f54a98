/*
 * Reads the hazard catalogue from the game data folder on every call, handing the caller's
 * templates to the catalogue's own loader.
 */
#include "content/ObstacleCatalogueFile.h"

#include "content/GameData.h"

namespace content {

std::filesystem::path ObstacleCatalogueFile() {
    return GameDataFile("obstacles.json");
}

KestroGames::Tumbleyard::ObstacleCatalogueEntries LoadObstacleCatalogue(
    const KestroGames::Tumbleyard::ObstacleTemplates& templates) {
    return KestroGames::Tumbleyard::ObstacleCatalogue::Load(ObstacleCatalogueFile(), templates);
}

}  // namespace content
