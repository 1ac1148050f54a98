#include "game/Course/ObstaclePlacement.h"

namespace KestroGames::Tumbleyard {

// The drag itself (pointer offset, preview, edit mode) is the course editor's; until it is built a press
// on a hazard is accepted and nothing moves.
void ObstaclePlacement::MoveSelectedObstacle(Obstacle* /*obstacle*/) {}

// Until the editor owns the hazards there is nothing of the player's to save or rebuild.
ObstaclePlacement::ObstacleSnapshot ObstaclePlacement::SaveObstacles() {
    return {};
}

void ObstaclePlacement::LoadObstacles(const std::vector<int>& /*obstacles*/,
                                      const std::vector<SerializableVector3>& /*positions*/) {
    OnGameLoaded.Raise();
}

}  // namespace KestroGames::Tumbleyard
