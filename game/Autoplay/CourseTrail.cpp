/*
 * Samples the figure's hips from the frame callback into the open slot of a ring of runs; the
 * ragdoll's reset event closes that slot and opens the next.
 */
#include "game/Autoplay/CourseTrail.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Autoplay {

const TrailRun& CourseTrail::Finished(int newestFirst) const {
    const int ring = kRuns + 1;
    // The remainder of a negative number is negative, hence the added ring: with current_ 0 and
    // newestFirst 0, -1 becomes slot 4 of 5.
    const int index = ((current_ - 1 - newestFirst) % ring + ring) % ring;
    return runs_[size_t(index)];
}

void CourseTrail::Record(const ty::Vec3& hips) {
    runs_[size_t(current_)].Add(hips);
}

void CourseTrail::EndRun() {
    TrailRun& run = runs_[size_t(current_)];
    if (currentFromStart_ && run.count >= kLeastSamples) {
        current_ = (current_ + 1) % (kRuns + 1);
        if (finished_ < kRuns)
            ++finished_;
        ++runsEnded_;
    }
    // Clears either the slot just moved to, dropping the oldest run once the ring is full, or the
    // rejected run's own slot.
    runs_[size_t(current_)].count = 0;
    currentFromStart_ = true;
}

void CourseTrail::OnWake() {
    // Made while the figure is out on a run: that run's start was not seen.
    const Ragdoll* ragdoll = Ragdoll::Instance.Get();
    currentFromStart_ = !ragdoll || ragdoll->launches == 0;
    nextSample_ = ty::Time::NowPrecise();
}

void CourseTrail::OnEnabled() {
    Ragdoll::OnRagdollReset.Add(this, [this] { EndRun(); });
}

void CourseTrail::OnDisabled() {
    Ragdoll::OnRagdollReset.Remove(this);
}

void CourseTrail::OnFrame() {
    const double now = ty::Time::NowPrecise();
    if (now < nextSample_)
        return;
    // Counted from now, so a long frame gives one sample, not a burst.
    nextSample_ = now + kSampleSeconds;
    const Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (ragdoll && ragdoll->hips)
        Record(ragdoll->hips->GetTransform().Position());
}

}  // namespace KestroGames::Autoplay
