// NotKinematicOnCollision: dismounts the carried bodies when its object runs into anything on one of the
// `collisionLayer` layers (a solid contact beginning).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/RagdollKit/Dismount.h"

class NotKinematicOnCollision : public ty::Component {
  public:
    uint32_t collisionLayer = 0;  // layer mask
    ty::Ref<Dismount> dismount;

    void OnContactBegin(const ty::Contact& contact) override;
};
