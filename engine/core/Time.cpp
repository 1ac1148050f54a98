/*
 * Answers each static time call from the Clock held by the current engine, so no time is kept
 * here. The two setters also clamp what they store.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace ty {

namespace {
Clock& C() {
    return Engine::Current().GetClock();
}
}  // namespace

float Time::Now() {
    return float(NowPrecise());
}
double Time::NowPrecise() {
    // During a physics step, time follows the physics clock; Delta() switches on the same flag, so
    // the two agree.
    return C().inPhysicsStep ? C().physicsNow : C().gameNow;
}
float Time::Delta() {
    return C().inPhysicsStep ? C().physicsStep : C().delta;
}
float Time::RealNow() {
    return float(C().realNow);
}
double Time::RealNowPrecise() {
    return C().realNow;
}
float Time::RealDelta() {
    return C().realDelta;
}
float Time::Scale() {
    return C().scale;
}
void Time::SetScale(float scale) {
    C().scale = std::max(0.0f, scale);
}
float Time::PhysicsStep() {
    return C().physicsStep;
}
void Time::SetPhysicsStep(float seconds) {
    // With the floor as first argument, std::max returns it for zero, negative and NaN input
    // alike.
    C().physicsStep = std::max(1e-4f, seconds);
}
float Time::MaxFrameDelta() {
    return C().maxFrameDelta;
}
uint64_t Time::FrameIndex() {
    return C().frameIndex;
}
uint64_t Time::PhysicsStepIndex() {
    return C().physicsStepIndex;
}
bool Time::InPhysicsStep() {
    return C().inPhysicsStep;
}

}  // namespace ty
