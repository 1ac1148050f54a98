#include "content/ObstacleCatalogueFile.h"

namespace content {

std::filesystem::path ObstacleCatalogueFile() {
    return std::filesystem::path(TUMBLEYARD_DATA_DIR) / "obstacles.json";
}

KestroGames::Tumbleyard::ObstacleCatalogueEntries LoadObstacleCatalogue(
    const KestroGames::Tumbleyard::ObstacleTemplates& templates) {
    return KestroGames::Tumbleyard::ObstacleCatalogue::Load(ObstacleCatalogueFile(), templates);
}

}  // namespace content
