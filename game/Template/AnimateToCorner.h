// AnimateToCorner: a collectible icon that pops out, spreads to a random point, then flies to `meter` (the
// corner counter) and counts one coin with the game manager when it gets there — or after `maxFlyFrames`
// frames, wherever it is by then. Waits are in real time, so a slowed game still collects promptly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class AnimateToCorner : public ty::Component {
  public:
    // Configuration (scene data).
    ty::Ref<ty::SceneObject> meter;
    float waitHalfSec = 0.5f;  // real seconds before the spread and before the flight
    float shownScale = 30.0f;
    int spreadRange = 400;  // the spread point lies within ±spreadRange on x and y
    int spreadFrames = 25;
    int maxFlyFrames = 200;
    int minSpeed = 3, maxSpeed = 10;  // the flight's speed is drawn from [minSpeed, maxSpeed)
    float arriveDistance = 0.1f;      // on x, in world units

    void OnEnabled() override;

  private:
    ty::Routine Fly();
    void Collect();
};
