// MoveUp: each time it is switched on, its object rises `dy` from where it stands, easing in at `moveSpeed`
// (the share of the remaining rise covered per second).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class MoveUp : public ty::Component {
  public:
    float dy = 1.0f;
    float moveSpeed = 1.0f;

    void OnEnabled() override;
    void OnFrame() override;

    ty::Vec3 Goal() const { return goal_; }

  private:
    ty::Vec3 goal_{0.0f};
};
