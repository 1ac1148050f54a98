#include "game/Course/ObstaclePlacement.h"

#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"

namespace KestroGames::Tumbleyard {

// The drag itself (pointer offset, preview, edit mode) is the course editor's; until it is built a press
// on a hazard is accepted and nothing moves.
void ObstaclePlacement::MoveSelectedObstacle(Obstacle* /*obstacle*/) {}

void ObstaclePlacement::RemoveObstacle(Obstacle* obstacle) {
    if (!obstacle)
        return;
    ty::Transform* t = &obstacle->GetTransform();
    spawnedObstacles.remove_if([t](const ty::Ref<ty::Transform>& entry) { return entry.Get() == t; });
    ty::Destroy(obstacle->GetObject());
}

// Until the editor owns the hazards there is nothing of the player's to save or rebuild.
ObstaclePlacement::ObstacleSnapshot ObstaclePlacement::SaveObstacles() {
    return {};
}

void ObstaclePlacement::LoadObstacles(const std::vector<int>& /*obstacles*/,
                                      const std::vector<SerializableVector3>& /*positions*/) {
    OnGameLoaded.Raise();
}

}  // namespace KestroGames::Tumbleyard
