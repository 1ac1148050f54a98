// IObstacle: what the placement controller needs to move any hazard — its world pose.
#pragma once

#include "engine/math/Math.h"

namespace KestroGames::Tumbleyard {

class IObstacle {
  public:
    virtual ~IObstacle() = default;
    virtual ty::Vec3 GetPosition() const = 0;
    virtual void SetPosition(const ty::Vec3& position) = 0;
    virtual ty::Quat GetRotation() const = 0;
    // Sets the world rotation now and once more at the end of the frame.
    virtual void SetRotation(const ty::Quat& rot) = 0;
};

}  // namespace KestroGames::Tumbleyard
