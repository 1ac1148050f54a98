/*
 * Runs the played sequences in reusable slots. Start fills a slot and returns a handle of system
 * serial, slot index and generation; Frame advances the live slots, then empties the ended ones.
 * Ending a sequence only clears its alive flag, and the slot is released after the stepping pass,
 * so callbacks may kill or play sequences while steps are being walked.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace ty {

namespace {
// Tells the systems of successive engines apart, so an old handle never finds a new engine's sequence.
std::atomic<uint32_t> nextSerial{1};

// t may leave 0..1 with the back eases and then goes past the ends: from 0 to 10 at 1.1 gives 11.
Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// Serials begin at 1, so a default-made handle, whose system is 0, matches no system here.
TweenSystem::TweenSystem() : serial_(nextSerial++) {}

TweenSystem* TweenSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<TweenSystem>() : nullptr;
}

TweenHandle TweenSystem::Start(TweenSequence&& sequence) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        // Held by pointer so that a Running stays at its address when slots_ grows; a callback
        // that plays a sequence does so while Advance still holds a reference to its own.
        slots_.push_back(std::make_unique<Running>());
        free_.reserve(slots_.size());  // releasing a slot later never grows the list
    }
    Running& r = *slots_[index];
    r.steps.assign(std::make_move_iterator(sequence.steps_.begin()),
                   std::make_move_iterator(sequence.steps_.end()));
    // ApplyUpTo stops at the first step that starts later, so order matters. The stable sort keeps
    // steps with equal starts in the order they were written.
    std::stable_sort(r.steps.begin(), r.steps.end(),
                     [](const TweenStep& a, const TweenStep& b) { return a.start < b.start; });
    r.onComplete = std::move(sequence.onComplete_);
    r.owner = sequence.owner_;
    r.bound = sequence.bound_;
    // The move above took the steps' contents but left the elements in place, with start and
    // duration still readable. Moving the whole vector instead would lose calls that lie past the
    // cursor.
    r.length = sequence.LoopLength();
    r.loopTime = 0.0;
    r.delayLeft = sequence.delay_;
    r.loops = sequence.loops_;
    r.loopsDone = 0;
    r.playedFrame = Time::FrameIndex();
    r.alive = true;
    r.occupied = true;
    // With no length a loop uses up no time, so Advance would never leave its while loop. A finite
    // count still ends through loopsDone.
    if (r.length <= 0.0 && r.loops == -1) {
        Log::Warning(
            "Tween sequence with no length and endless loops would repeat forever within one frame; it "
            "plays once (give it a move or an interval)");
        r.loops = 1;
    }
    return TweenHandle(serial_, index, r.generation);
}

// The alive check makes a killed sequence read as not playing at once, before Frame releases its
// slot.
TweenSystem::Running* TweenSystem::Find(const TweenHandle& handle) const {
    if (handle.system_ != serial_ || handle.slot_ >= slots_.size())
        return nullptr;
    Running* r = slots_[handle.slot_].get();
    return r->generation == handle.generation_ && r->alive ? r : nullptr;
}

bool TweenSystem::IsPlaying(const TweenHandle& handle) const {
    return Find(handle) != nullptr;
}

void TweenSystem::Kill(const TweenHandle& handle) {
    if (Running* r = Find(handle))
        r->alive = false;
}

void TweenSystem::KillAll() {
    for (auto& r : slots_)
        r->alive = false;
}

int TweenSystem::PlayingCount() const {
    int n = 0;
    for (const auto& r : slots_)
        n += r->alive;
    return n;
}

// One lost target ends the whole sequence, even if its own step is already done or has not
// started.
bool TweenSystem::TargetsGone(const Running& r) {
    if (r.bound && (!r.owner || r.owner->IsDestroyed()))
        return true;
    for (const TweenStep& s : r.steps) {
        if (s.kind == TweenStep::Kind::Move && (!s.target || s.target->GetObject().IsDestroyed()))
            return true;
    }
    return false;
}

void TweenSystem::Frame(float deltaSeconds) {
    // Sequences played by a call during this loop wait for the next frame (their clock starts now).
    const size_t count = slots_.size();
    const uint64_t frame = Time::FrameIndex();
    for (size_t i = 0; i < count; ++i) {
        Running& r = *slots_[i];
        // The count alone is not enough: a sequence played by a callback may reuse a free slot
        // further along in this pass.
        if (!r.alive || r.playedFrame == frame)
            continue;
        Advance(r, deltaSeconds);
    }
    // Ended sequences give their slot back; the handles still out there read as not playing.
    for (size_t i = 0; i < slots_.size(); ++i) {
        Running& r = *slots_[i];
        // Without occupied, an idle slot would go onto free_ again every frame and could be handed
        // to two sequences.
        if (r.alive || !r.occupied)
            continue;
        r.steps.clear();  // keeps its capacity for the next sequence in this slot
        r.onComplete = nullptr;
        r.owner = nullptr;
        r.occupied = false;
        r.generation++;
        free_.push_back(uint32_t(i));
    }
}

void TweenSystem::Advance(Running& r, float seconds) {
    if (TargetsGone(r)) {
        r.alive = false;
        return;
    }
    double remaining = seconds;
    // The delay takes only what it needs: 0.1 left in a frame of 0.25 gives the first loop 0.15
    // seconds.
    if (r.delayLeft > 0.0f) {
        const float used = std::min(r.delayLeft, float(remaining));
        r.delayLeft -= used;
        remaining -= used;
        if (r.delayLeft > 0.0f)
            return;
    }
    // Time left over carries into the next loop: at 0.9 of a 1 second loop, a frame of 0.25 uses
    // 0.1 to end it and 0.15 in the next. A long frame may pass through several loops, running the
    // calls of each.
    while (true) {
        const double step = std::min(remaining, r.length - r.loopTime);
        r.loopTime += step;
        remaining -= step;
        ApplyUpTo(r, r.loopTime);
        if (!r.alive)
            return;
        if (r.loopTime < r.length)
            return;
        // One loop is over.
        r.loopsDone++;
        if (r.loops != -1 && r.loopsDone >= r.loops) {
            // Cleared before the call, so the handle already reads as not playing inside
            // onComplete.
            r.alive = false;
            if (r.onComplete)
                r.onComplete();
            return;
        }
        r.loopTime = 0.0;
        for (TweenStep& s : r.steps)
            s.done = false;
        if (remaining <= 0.0) {
            // Steps at time 0 of the new loop belong to this moment too.
            ApplyUpTo(r, 0.0);
            return;
        }
    }
}

void TweenSystem::ApplyUpTo(Running& r, double time) {
    for (TweenStep& s : r.steps) {
        if (s.start > time)
            break;
        if (s.done)
            continue;
        if (s.kind == TweenStep::Kind::Call) {
            s.done = true;
            if (s.call)
                s.call();
            if (!r.alive)
                return;
            continue;
        }
        // Checked again because a call earlier in this pass may have destroyed the target.
        Transform* t = s.target.Get();
        if (!t || t->GetObject().IsDestroyed()) {
            r.alive = false;
            return;
        }
        // Taken only once, so later loops jump back to these values instead of starting from where
        // the last loop ended.
        if (!s.fromKnown) {
            s.fromVector = s.property == TweenProperty::Position ? t->LocalPosition() : t->LocalScale();
            s.fromRotation = t->LocalRotation();
            s.fromKnown = true;
        }
        // A step without duration goes straight to its end. Otherwise start 1, duration 2 and time
        // 2 give 0.5. Progress past 1 is held at 1, so a long frame still lands the target on its
        // end value before a following step reads its start.
        float progress = 1.0f;
        if (s.duration > 0.0f)
            progress = float((time - s.start) / s.duration);
        if (progress >= 1.0f) {
            progress = 1.0f;
            s.done = true;
        }
        const float eased = Evaluate(s.ease, progress);
        switch (s.property) {
            case TweenProperty::Position:
                t->SetLocalPosition(Mix(s.fromVector, s.toVector, eased));
                break;
            case TweenProperty::Scale:
                t->SetLocalScale(Mix(s.fromVector, s.toVector, eased));
                break;
            case TweenProperty::Rotation:
                // slerp turns the shorter way round, so a single step cannot turn by more than
                // half a circle between its two rotations.
                t->SetLocalRotation(glm::slerp(s.fromRotation, s.toRotation, eased));
                break;
        }
    }
}

}  // namespace ty
