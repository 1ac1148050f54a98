/*
 * Turns recorded runs into a short list of positions, sorted by how many samples after departure
 * they were passed. Build empties the list and offers spots run by run, and Insert refuses one
 * that lies too near a spot already held, so whatever comes first wins. Keep therefore has to
 * follow Build, which would otherwise wipe what it added.
 */
#include "game/Autoplay/PlacementSpots.h"

#include <glm/geometric.hpp>

namespace KestroGames::Autoplay {

int PlacementSpots::Departure(const TrailRun& run) {
    if (run.count == 0)
        return -1;
    const ty::Vec3 start = run.points[0];
    for (int i = 1; i < run.count; ++i) {
        const ty::Vec3& p = run.points[size_t(i)];
        // Both tests must hold. From a start at height 10, a sample 3 m away at height 9 has not
        // left yet; one at 8.5 has.
        if (glm::distance(p, start) >= PlacementSpots::kDepartureDistance &&
            p.y <= start.y - PlacementSpots::kDepartureDrop)
            return i;
    }
    return -1;
}

void PlacementSpots::Build(const CourseTrail& trail) {
    std::array<const TrailRun*, CourseTrail::kRuns> runs{};
    const int count = trail.FinishedRuns();
    for (int i = 0; i < count; ++i)
        runs[size_t(i)] = &trail.Finished(i);
    Build(runs.data(), count);
}

void PlacementSpots::Build(const TrailRun* const* runsNewestFirst, int runs) {
    count_ = 0;
    for (int r = 0; r < runs; ++r) {
        const TrailRun* run = runsNewestFirst[r];
        if (!run)
            continue;
        const int departure = Departure(*run);
        if (departure < 0)
            continue;
        ty::Vec3 last = run->points[size_t(departure)];
        Offer(last, 0);
        for (int i = departure + 1; i < run->count; ++i) {
            const ty::Vec3& p = run->points[size_t(i)];
            // Measured from the last offered sample, not the previous one, so many short steps
            // still add up to a spot.
            if (glm::distance(p, last) < kSpacing)
                continue;
            // Progress counts samples since departure, not metres, which makes runs of different
            // start lengths comparable.
            Offer(p, i - departure);
            last = p;
        }
    }
}

void PlacementSpots::Keep(const PlacementSpots& earlier) {
    for (int i = 0; i < earlier.count_; ++i)
        Insert(earlier.spots_[size_t(i)], earlier.progress_[size_t(i)]);
}

void PlacementSpots::Offer(const ty::Vec3& hips, int progress) {
    // On the course plane, above the hips.
    Insert(ty::Vec3(0.0f, hips.y + kLift, hips.z), progress);
}

void PlacementSpots::Insert(const ty::Vec3& spot, int progress) {
    for (int i = 0; i < count_; ++i) {
        if (glm::distance(spots_[size_t(i)], spot) < kMergeDistance)
            return;
    }
    // Kept in order of progress; a full list drops its last spot for an earlier one.
    int at = count_;
    // The strict comparison puts a spot behind those of equal progress, so the newer run's spot
    // stays ahead.
    while (at > 0 && progress_[size_t(at - 1)] > progress)
        --at;
    if (at >= kMostSpots)
        return;
    // In a full list the shift starts at the last slot and overwrites it, which is how the
    // furthest spot drops out.
    const int last = count_ < kMostSpots ? count_ : kMostSpots - 1;
    for (int i = last; i > at; --i) {
        spots_[size_t(i)] = spots_[size_t(i - 1)];
        progress_[size_t(i)] = progress_[size_t(i - 1)];
    }
    spots_[size_t(at)] = spot;
    progress_[size_t(at)] = progress;
    if (count_ < kMostSpots)
        ++count_;
}

}  // namespace KestroGames::Autoplay
