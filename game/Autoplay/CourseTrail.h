// CourseTrail: what the autoplay has seen of the figure's way down a course — its hips every kSampleSeconds
// of game time, kept per run (launch to reset) for the last few runs. It is the autoplay's eye on the
// course, so it lives in the course scene (made by the hazard plan when a course opens) and goes with it.
//
// Everything is held in fixed arrays filled in place: watching never allocates. A run longer than
// kSamplesPerRun samples keeps its beginning (the way down), not its end (the figure lying on the floor).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace KestroGames::Autoplay {

struct TrailRun {
    static constexpr int kSamplesPerRun = 96;
    std::array<ty::Vec3, kSamplesPerRun> points{};
    int count = 0;

    void Add(const ty::Vec3& point) {
        if (count < kSamplesPerRun)
            points[size_t(count++)] = point;
    }
};

class CourseTrail : public ty::Component {
  public:
    static constexpr float kSampleSeconds = 0.25f;
    // Finished runs kept, newest first.
    static constexpr int kRuns = 4;
    // A run with fewer samples than this (a reset at once) says nothing about the way down.
    static constexpr int kLeastSamples = 4;

    // Finished runs kept (at most kRuns); 0 is the newest.
    int FinishedRuns() const { return finished_; }
    const TrailRun& Finished(int newestFirst) const;
    // How many runs have finished since the trail began: a change tells its reader the trail is new.
    int RunsEnded() const { return runsEnded_; }
    const TrailRun& Current() const { return runs_[size_t(current_)]; }

    // One look at the hips, and the end of a run (the figure put back). The component calls them itself
    // from the frame and the figure's reset; they are public so a trail can be fed by hand.
    void Record(const ty::Vec3& hips);
    void EndRun();

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

  private:
    // The newest finished run is at newest_; the open one at current_ (a ring of kRuns + 1).
    std::array<TrailRun, kRuns + 1> runs_{};
    int current_ = 0;
    int finished_ = 0;
    int runsEnded_ = 0;
    double nextSample_ = 0.0;
    // A run seen from its middle (the trail began after its launch) is not kept: its start is missing.
    bool currentFromStart_ = true;
};

}  // namespace KestroGames::Autoplay
