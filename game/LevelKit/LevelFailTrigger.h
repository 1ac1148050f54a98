// LevelFailTrigger: a trigger for objects on `collisionLayer`. With `fail` set an entry loses the level;
// without it the entering object's button pulse is switched on (a hint that something reacts there).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class LevelFailTrigger : public ty::Component {
  public:
    uint32_t collisionLayer = 0;  // layer mask
    bool fail = true;

    void OnTriggerBegin(ty::Collider& other) override;
};
