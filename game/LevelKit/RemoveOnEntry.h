// RemoveOnEntry: hides its object when something on `collisionLayer` enters its trigger (a coin taken, a
// pickup collected).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class RemoveOnEntry : public ty::Component {
  public:
    uint32_t collisionLayer = 0;  // layer mask

    void OnTriggerBegin(ty::Collider& other) override;
};
