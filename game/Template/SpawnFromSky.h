// SpawnFromSky: when enabled (after the game's first seconds), hides a set of objects and drops them one
// after another from `dropHeight` above into their places, all within one second, then shows the objects
// of `activateLater` a second after the last drop began.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace KestroGames {

class SpawnFromSky : public ty::Component {
  public:
    // Configuration (scene data).
    std::vector<ty::Ref<ty::Transform>> objectsToSpawn;
    float spawnTime = 1.0f;  // kept for scene data; nothing reads it
    std::vector<ty::Ref<ty::Transform>> activateLater;
    float timeToGoDown = 1.0f;  // seconds of each drop
    // Enabled earlier than this (game seconds since start) it does nothing: the scene is still setting up.
    float minGameTime = 2.0f;
    float dropHeight = 10.0f;
    float spreadSeconds = 1.0f;  // all drops begin within this time
    float laterDelay = 1.0f;

    void OnEnabled() override;

  private:
    ty::Routine Spawn();
    ty::Routine Drop(ty::Ref<ty::Transform> object);
};

}  // namespace KestroGames
