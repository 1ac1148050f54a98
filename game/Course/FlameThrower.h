// FlameThrower: a nozzle whose flame (a trigger) pushes the figure along the flame's direction with a
// steady force every physics step it is inside, hits it by the base trigger rule (damage and coins once
// per cool-down), and sets it on fire through Ragdoll::Burn once per contact: the next burn waits until a
// solid contact of the hazard ends or the figure is reset.
//
// Configuration: `windField`, whose up axis is the flame's direction; `hitForce` is the force.
#pragma once

#include "engine/core/Ref.h"
#include "game/Course/Obstacle.h"

namespace ty {
class Transform;
}

namespace KestroGames::Tumbleyard {

class FlameThrower : public Obstacle {
  public:
    bool isBurning = false;
    ty::Ref<ty::Transform> windField;

    void RagdollTrigger(ty::Collider& other) override;
    void CollisionExit() override;
};

}  // namespace KestroGames::Tumbleyard
