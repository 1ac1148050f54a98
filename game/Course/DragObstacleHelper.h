// DragObstacleHelper: sits on a child collider of a hazard (a blade, a plate, a lever) and hands a press on
// it to the hazard, so the whole hazard can be picked up by any of its parts.
//
// Configuration: `obstacle`, the Obstacle above it; found in its parents when it wakes if left empty.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KestroGames::Tumbleyard {

class Obstacle;

class DragObstacleHelper : public ty::Component {
  public:
    ty::Ref<Obstacle> obstacle;

    void OnWake() override;
    void OnPressed() override;
};

}  // namespace KestroGames::Tumbleyard
