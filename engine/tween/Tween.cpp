/*
 * Collects timed steps through chained calls and hands them to the current TweenSystem, which does
 * the playing. cursor_ marks the end of the chain: moves and intervals push it on, calls leave it
 * alone. No transform is changed while building. Handles look up the current system on each use,
 * so without one they read as not playing and Kill does nothing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace ty {

bool TweenHandle::IsPlaying() const {
    TweenSystem* system = TweenSystem::Current();
    return system && system->IsPlaying(*this);
}

void TweenHandle::Kill() {
    if (TweenSystem* system = TweenSystem::Current())
        system->Kill(*this);
}

float TweenSequence::CheckedSeconds(float seconds, const char* what) const {
    // NaN would slip past a plain test for negatives and, once added to cursor_, spoil the start
    // of every later step.
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning("Tween sequence: {} of {} seconds is not a time; using 0 (pass a finite value >= 0)",
                     what, seconds);
        return 0.0f;
    }
    return seconds;
}

// The starting value is not read here but when the step first runs, so a second move of the same
// target goes on from where the first left it. Moves of 1 and 0.5 seconds start at 0 and 1 and
// leave cursor_ at 1.5.
TweenSequence& TweenSequence::AddMove(TweenProperty property, Transform& target, const Vec3& toVector,
                                      const Quat& toRotation, float seconds, Ease ease) {
    TweenStep step;
    step.kind = TweenStep::Kind::Move;
    step.property = property;
    step.target = &target;
    step.start = cursor_;
    step.duration = CheckedSeconds(seconds, "a move");
    step.ease = ease;
    step.toVector = toVector;
    step.toRotation = toRotation;
    cursor_ += step.duration;
    steps_.push_back(std::move(step));
    return *this;
}

TweenSequence& TweenSequence::Move(Transform& target, const Vec3& toLocalPosition, float seconds, Ease ease) {
    return AddMove(TweenProperty::Position, target, toLocalPosition, IdentityRotation(), seconds, ease);
}

TweenSequence& TweenSequence::Rotate(Transform& target, const Quat& toLocalRotation, float seconds,
                                     Ease ease) {
    return AddMove(TweenProperty::Rotation, target, Vec3(0.0f), glm::normalize(toLocalRotation), seconds,
                   ease);
}

TweenSequence& TweenSequence::Scale(Transform& target, const Vec3& toLocalScale, float seconds, Ease ease) {
    return AddMove(TweenProperty::Scale, target, toLocalScale, IdentityRotation(), seconds, ease);
}

// Adds no step, so a pause at the end counts only through cursor_.
TweenSequence& TweenSequence::Interval(float seconds) {
    cursor_ += CheckedSeconds(seconds, "an interval");
    return *this;
}

TweenSequence& TweenSequence::Call(std::function<void()> call) {
    return CallAt(cursor_, std::move(call));
}

// The time may lie before earlier steps or past the end, so steps_ need not be in time order;
// TweenSystem::Start sorts it.
TweenSequence& TweenSequence::CallAt(float time, std::function<void()> call) {
    TweenStep step;
    step.kind = TweenStep::Kind::Call;
    step.start = CheckedSeconds(time, "a call time");
    step.call = std::move(call);
    steps_.push_back(std::move(step));
    return *this;
}

TweenSequence& TweenSequence::Delay(float seconds) {
    // Replaces an earlier delay and is not part of LoopLength.
    delay_ = CheckedSeconds(seconds, "a delay");
    return *this;
}

TweenSequence& TweenSequence::Loops(int count) {
    if (count == 0 || count < -1) {
        Log::Warning(
            "Tween sequence: {} loops is not a loop count; playing once (use a count >= 1, or -1 for "
            "endless)",
            count);
        count = 1;
    }
    loops_ = count;
    return *this;
}

TweenSequence& TweenSequence::BindTo(SceneObject& owner) {
    owner_ = &owner;
    // An empty owner_ alone could mean never bound or already destroyed; this flag tells the two
    // apart.
    bound_ = true;
    return *this;
}

TweenSequence& TweenSequence::OnComplete(std::function<void()> call) {
    onComplete_ = std::move(call);
    return *this;
}

float TweenSequence::LoopLength() const {
    float length = cursor_;
    for (const TweenStep& s : steps_)
        length = std::max(length, s.start + s.duration);
    return length;
}

TweenHandle TweenSequence::Play() {
    TweenSystem* system = TweenSystem::Current();
    if (!system) {
        Log::Error(
            "Tween sequence played with no TweenSystem installed; it does nothing (add one with "
            "engine.AddSystem<ty::TweenSystem>())");
        return {};
    }
    // The callbacks are moved out, so the sequence is spent after this; build a new one to play it
    // again.
    return system->Start(std::move(*this));
}

}  // namespace ty
