// ScaleUpOnCoinCollect: the coin counter's bounce — every collected coin pops it from a tenth of its size up
// to `maxScale` and back, unless a bounce is already under way (a shower of coins gives one steady bounce).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class ScaleUpOnCoinCollect : public ty::Component {
  public:
    float scaleSpeed = 0.0f;  // scaleVector units per second
    float maxScale = 1.5f;
    ty::RoutineHandle coro;  // the running bounce, if any
    ty::Vec3 scaleVector{1.0f};

    void OnEnabled() override;
    void OnDisabled() override;

    void Pop();

  private:
    ty::Routine Bounce();
};
