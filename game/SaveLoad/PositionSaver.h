// IPositionSaver: how a component lets SavePosition read and apply its object's place in the world, so a
// component can decide how a restored position is applied.
#pragma once

#include "engine/math/Math.h"

namespace KestroGames {

class IPositionSaver {
  public:
    virtual ~IPositionSaver() = default;

    virtual ty::Vec3 GetPosition() = 0;
    virtual void SetPosition(ty::Vec3 position) = 0;
    virtual ty::Quat GetRotation() = 0;
    virtual void SetRotation(ty::Quat rot) = 0;
};

}  // namespace KestroGames
