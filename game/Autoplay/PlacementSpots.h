// PlacementSpots: where the autoplay puts hazards — places along the figure's way down, read off the last
// few runs of the trail. Each run is walked from where the figure left the start (the first sample clearly
// away from and below where the run began: just below the platform's edge) and gives a spot every
// kSpacing metres of its way, a little above the hips so a hazard stands in the figure's way without
// sitting inside the ramp it slid on. The newest run comes first; an older run adds only spots where the
// newer left none. Spots are ordered by how far into a run the figure passed them, so the first spots
// are the top of the course and the list steps down it.
//
// Fixed arrays, rebuilt in place: building and reading never allocate.
#pragma once

#include <array>

#include "engine/math/Math.h"
#include "game/Autoplay/CourseTrail.h"

namespace KestroGames::Autoplay {

class PlacementSpots {
  public:
    static constexpr int kMostSpots = 32;
    // Along the way between two spots of one run, and the least distance from a kept spot at which an
    // older run's spot is added.
    static constexpr float kSpacing = 2.0f;
    static constexpr float kMergeDistance = 1.5f;
    // How far above the hips the hazard's origin goes.
    static constexpr float kLift = 0.3f;
    // The figure has left the start once it is this far from where the run began and this much lower: its
    // hips (about a metre above its feet) below the platform's top, on the way down the first ramp. A
    // hazard any higher would stand on the platform's edge and stop the launch.
    static constexpr float kDepartureDistance = 2.5f;
    static constexpr float kDepartureDrop = 1.5f;

    // The first sample of the run at which the figure had left the start, or -1 when it never did.
    static int Departure(const TrailRun& run);

    // Builds the spots from runs given newest first.
    void Build(const TrailRun* const* runsNewestFirst, int runs);
    void Build(const CourseTrail& trail);
    // Adds the spots of an earlier list where this one has none near, in their order: the way the figure
    // took before (before a hazard began to hold it somewhere) is still a way it can be sent down.
    void Keep(const PlacementSpots& earlier);

    int Count() const { return count_; }
    const ty::Vec3& operator[](int index) const { return spots_[size_t(index)]; }

  private:
    void Offer(const ty::Vec3& hips, int progress);
    void Insert(const ty::Vec3& spot, int progress);

    std::array<ty::Vec3, kMostSpots> spots_{};
    std::array<int, kMostSpots> progress_{};
    int count_ = 0;
};

}  // namespace KestroGames::Autoplay
