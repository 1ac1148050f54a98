// ArrowPlatform: a pad that throws whatever part of the figure is inside its trigger along its arrows.
// Every physics step a limb stays inside, it and the hips get an impulse of `hitForce` × `forceDirection`,
// whose vertical part is first set to the pad's height less the limb's, so the throw also draws the limb
// towards the pad's height (down onto it from above, up to it from below). No damage, no coins, no sound.
//
// Configuration: `forceDirection` (a world direction; only its x and z are kept from the template).
#pragma once

#include "engine/math/Math.h"
#include "game/Course/Obstacle.h"

namespace KestroGames::Tumbleyard {

class ArrowPlatform : public Obstacle {
  public:
    ty::Vec3 forceDirection{0.0f, 0.0f, 1.0f};

    void RagdollTrigger(ty::Collider& other) override;
    void ApplyTuning(const ObstacleTuning& tuning) override;
};

}  // namespace KestroGames::Tumbleyard
