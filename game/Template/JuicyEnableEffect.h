// JuicyEnableEffect: an element that rises into place as it is shown — from nothing and two units lower up
// to its own size and place over `growDuration`, wobbling a little on the way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace KestroGames {

class JuicyEnableEffect : public ty::Component {
  public:
    static constexpr float kRiseDistance = 2.0f;

    float growDuration = 1.0f;
    float wobbleAmplitude = 0.1f;
    float wobbleFrequency = 2.0f;  // wobbles per second
    ty::Vec3 initialScale{1.0f};   // noted when enabled
    ty::Vec3 initialPosition{0.0f};

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    ty::Routine Rise();
    void Restore();
    ty::RoutineHandle rising_;
};

}  // namespace KestroGames
