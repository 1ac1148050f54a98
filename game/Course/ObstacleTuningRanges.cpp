#include "game/Course/ObstacleTuningRanges.h"

#include <array>

namespace KestroGames::Tumbleyard {

namespace {

// Wide enough for any sensible tuning, narrow enough that no value breaks the simulation or the economy:
// a negative timer would pay a hit every step, a huge force sends the figure off to infinity.
constexpr std::array kRanges{
    TuningRange{"hitForce", {0.0, 1000.0}},             // impulse on the figure's hips
    TuningRange{"minHipsVelocity", {0.0, 1000.0}},      // m/s below which a hit does not count
    TuningRange{"ragdollCollisionTimer", {0.0, 60.0}},  // seconds between two paying hits
    TuningRange{"swingSpeed", {0.0, 36000.0}},          // hammer, degrees per second
    TuningRange{"returnSpeed", {0.0, 1000.0}},          // hammer, share of the way back per second
    TuningRange{"maxSwingAngle", {0.0, 360.0}},         // hammer, degrees
    TuningRange{"speed", {0.0, 1000.0}},                // press wall cycles per second; piston seconds;
                                                        // spike pulses (height units per second)
    TuningRange{"distance", {0.0, 100.0}},              // press wall travel, metres
    TuningRange{"duration", {0.0, 60.0}},               // spring, seconds up
    TuningRange{"waitTime", {0.0, 600.0}},              // spring, seconds at the top
    TuningRange{"buttonMoveTime", {0.0, 60.0}},         // toaster, seconds
    TuningRange{"shockTime", {0.0, 10.0}},              // electric field, seconds frozen
    TuningRange{"moveTime", {0.0, 10.0}},               // electric field, seconds dragged
    TuningRange{"explosionForce", {0.0, 100.0}},        // bomb, m/s thrown at the blast's centre
    TuningRange{"explosionRadius", {0.0, 20.0}},        // bomb, metres the blast reaches
    TuningRange{"yHitForce", {0.0, 100.0}},             // arrow track, share of the push kept upwards
    TuningRange{"waypointDistance", {0.0, 10000.0}},    // arrow track, squared metres to reach a waypoint
};

}  // namespace

std::span<const TuningRange> TuningRanges() {
    return kRanges;
}

std::optional<ty::JsonFields::Range> TuningRangeOf(std::string_view key) {
    for (const TuningRange& r : kRanges) {
        if (r.key == key)
            return r.range;
    }
    return std::nullopt;
}

}  // namespace KestroGames::Tumbleyard
