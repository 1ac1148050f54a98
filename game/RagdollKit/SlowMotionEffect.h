// SlowMotionEffect: slows the whole game down for a moment and eases it back to full speed — for a button or
// an animation event to call at a dramatic beat. The physics step shrinks with the time scale so the slowed
// world still moves smoothly.
//
// A second SlowMotion() while one runs is ignored. Leaving the scene (or deactivating the object) mid-effect
// puts the clocks back at once, so no later scene starts slowed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SlowMotionEffect : public ty::Component {
  public:
    // The step length at full speed.
    static constexpr float kFullSpeedPhysicsStep = 0.02f;
    // A factor at or below zero would stop time for good; it is raised to this.
    static constexpr float kSlowestFactor = 0.01f;

    static inline ty::Ref<SlowMotionEffect> Instance;

    bool isPlaying = false;
    float duration = 1.0f;        // real seconds held slow, and again to ease back
    float slowDownFactor = 0.2f;  // the time scale while slow

    void OnWake() override;
    void OnDisabled() override;

    void SlowMotion();

  private:
    ty::Routine Run();
    static void SetSpeed(float scale);
    void EndEffect();

    ty::RoutineHandle routine_{};
};
