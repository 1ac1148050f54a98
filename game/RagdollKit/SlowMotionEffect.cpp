/*
 * Drives the global time scale and physics step from a routine that holds, ramps up and then
 * restores them. isPlaying blocks a second start and tells OnDisabled whether there is anything to
 * restore.
 */
#include "game/RagdollKit/SlowMotionEffect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void SlowMotionEffect::OnWake() {
    Instance = this;
}

void SlowMotionEffect::OnDisabled() {
    if (isPlaying) {
        // Stopped first, so the routine cannot slow the clocks again after EndEffect.
        StopRoutine(routine_);
        EndEffect();
    }
}

void SlowMotionEffect::SlowMotion() {
    if (isPlaying)
        return;
    if (!IsActiveAndEnabled()) {
        ty::Log::Warning("SlowMotionEffect '{}': asked to play while inactive; ignored", GetObject().Name());
        return;
    }
    routine_ = StartRoutine(Run());
}

void SlowMotionEffect::SetSpeed(float scale) {
    ty::Time::SetScale(scale);
    // At scale 0.2 the step is 0.004, which keeps 50 steps per real second.
    ty::Time::SetPhysicsStep(scale * kFullSpeedPhysicsStep);
}

void SlowMotionEffect::EndEffect() {
    SetSpeed(1.0f);
    isPlaying = false;
}

ty::Routine SlowMotionEffect::Run() {
    isPlaying = true;
    float factor = slowDownFactor;
    // The negated test also catches NaN.
    if (!(factor > 0.0f)) {
        ty::Log::Warning("SlowMotionEffect '{}': slowDownFactor {} would stop time; using {}",
                         GetObject().Name(), slowDownFactor, kSlowestFactor);
        factor = kSlowestFactor;
    }
    SetSpeed(factor);
    co_await ty::RealSeconds(duration);
    // Ease back over `duration` real seconds; the last frame may overshoot 1 by a frame's share.
    float t = factor;
    while (t < 1.0f) {
        // t gains 1/duration per real second: from 0.2 with duration 1, full speed comes after
        // about 0.8 s. A duration of zero or less jumps there in one frame.
        t = duration > 0.0f ? t + ty::Time::RealDelta() / duration : 1.0f;
        SetSpeed(t);
        co_await ty::NextFrame();
    }
    EndEffect();
}
