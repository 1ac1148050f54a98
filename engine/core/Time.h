// Time: the game's clocks, read through static calls.
//
// Now() is scaled game time (the physics clock while a physics step runs); Delta() is the frame's scaled
// delta (the step length inside OnPhysicsStep). Real time ignores the scale. A frame's delta is capped at
// MaxFrameDelta() before scaling; a scale of 0 stops game time and the physics steps.
#pragma once

#include <cstdint>

namespace ty {

struct Clock {
    double gameNow = 0.0;     // scaled time at the current frame
    double physicsNow = 0.0;  // scaled time of the last physics step
    double realNow = 0.0;
    float delta = 0.0f;
    float realDelta = 0.0f;
    float scale = 1.0f;
    float physicsStep = 0.02f;
    float maxFrameDelta = 1.0f / 3.0f;
    bool inPhysicsStep = false;
    uint64_t frameIndex = 0;
    uint64_t physicsStepIndex = 0;
};

class Time {
  public:
    static float Now();
    static double NowPrecise();
    static float Delta();
    static float RealNow();
    static double RealNowPrecise();
    static float RealDelta();
    static float Scale();
    static void SetScale(float scale);
    static float PhysicsStep();
    static void SetPhysicsStep(float seconds);
    static float MaxFrameDelta();
    static uint64_t FrameIndex();
    static uint64_t PhysicsStepIndex();
    static bool InPhysicsStep();
};

}  // namespace ty
