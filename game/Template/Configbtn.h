// Configbtn: one button of the settings menu that pops in when shown and shrinks away when the menu
// closes. The ratio moves by `approachSpeed` per frame, not per second. Showing it cancels a pending shrink.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class Configbtn : public ty::Component {
  public:
    float approachSpeed = 0.2f;
    float growthBound = 1.0f;
    float shrinkBound = 0.0f;
    float currentRatio = 1.0f;
    bool grow = true;
    bool shrink = false;
    float epsilon = 0.01f;
    ty::Vec3 scaleVector{1.0f};
    float timer = 0.0f;

    void OnEnabled() override;
    void OnFrame() override;
};
