// ObstaclePlacement: the course editor's placement controller. Its events tell the camera and the
// tutorial what the player is doing with hazards (buying, moving, dragging, a loaded course).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/SaveLoad/SerializableVector3.h"

#include <list>
#include <utility>
#include <vector>

namespace KestroGames::Tumbleyard {

class Obstacle;

class ObstaclePlacement : public ty::Component {
  public:
    static inline ty::Ref<ObstaclePlacement> Instance;

    static inline ty::Event<> OnBuyObstacle;
    static inline ty::Event<Obstacle*> OnObstacleBought;
    static inline ty::Event<> OnMoveObstacle;
    static inline ty::Event<bool> OnIsDragging;
    static inline ty::Event<> OnGameLoaded;

    // Every hazard on the course, newest purchase first, loaded ones in their saved order.
    std::list<ty::Ref<ty::Transform>> spawnedObstacles;

    // A hazard on the course was pressed: the player starts moving it.
    virtual void MoveSelectedObstacle(Obstacle* obstacle);

    // Takes the hazard off the course list and destroys it (a bomb that went off, a deleted hazard).
    virtual void RemoveObstacle(Obstacle* obstacle);

    // The course as the save keeps it: each hazard's kind id and world position, in list order.
    using ObstacleSnapshot = std::pair<std::vector<int>, std::vector<SerializableVector3>>;
    virtual ObstacleSnapshot SaveObstacles();
    // Rebuilds a saved course (same pair, same order), then raises OnGameLoaded.
    virtual void LoadObstacles(const std::vector<int>& obstacles,
                               const std::vector<SerializableVector3>& positions);
};

}  // namespace KestroGames::Tumbleyard
