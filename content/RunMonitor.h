// RunMonitor: watches a run of the course and sums up what happened — launches, resets, coins paid, the
// wallet, the stored best, how high and low the figure went and how many runs reached the floor, whether
// physics ever saw a non-finite value, and for each hazard kind how many hits counted and in how many runs
// (launch to reset) it hit at least once; how many runs the held-run and course-bounds limits ended, the
// longest stretch of game time without a run ending, and the resident memory sampled every
// kMemorySampleSeconds of game time. The headless executable prints it and writes it as JSON; tests read
// it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KestroGames::Tumbleyard {
class Obstacle;
}

namespace content {

struct HazardHits {
    std::string kind;
    int hits = 0;
    // Runs that ended (in a reset) with at least one hit of this kind.
    int runs = 0;
};

struct RunSummary {
    int64_t frames = 0;
    uint64_t fixedSteps = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    int launches = 0;
    int resets = 0;
    // Runs (launch to reset) in which the hips came down to the landing floor: the whole course was run.
    int runsToFloor = 0;
    // The figure's coins (and the refunds of deleted hazards); the machines' pay is counted apart.
    double coinsPaid = 0.0;
    double machinesPaid = 0.0;
    double money = 0.0;
    // What the wallet gained since the watch began (it may start with a saved amount).
    double walletGrowth = 0.0;
    int highScore = 0;
    // The highest score of a run that ended (in a reset) during the watch, as the screen showed it; the
    // stored best matches it on a fresh profile.
    int bestRunScore = 0;
    double ragdollMinY = 0.0;
    double ragdollMaxY = 0.0;
    uint64_t nanDetected = 0;
    // Runs put back because they lasted too long after the launch, or because the figure left the course.
    int heldResets = 0;
    int outOfBounds = 0;
    // The longest game time between two run ends (the open run counts too): a held run shows here.
    double longestRunSeconds = 0.0;
    // Resident memory in bytes, one sample every kMemorySampleSeconds of game time from the first step.
    std::vector<uint64_t> rssSamples;
    std::vector<HazardHits> hazardHits;

    std::string ToJson() const;
    std::string ToText() const;
};

class RunMonitor : public ty::Component {
  public:
    static constexpr double kMemorySampleSeconds = 60.0;
    // A day of samples; reserved when the watch begins so sampling never allocates.
    static constexpr size_t kMemorySamples = 24 * 60;

    static RunMonitor* Find();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    // What the run did so far; frames and times are the caller's (the loop knows them).
    RunSummary Summary() const;

    int resets = 0;
    double coinsPaid = 0.0;
    double machinesPaid = 0.0;
    float minY = 0.0f, maxY = 0.0f;
    bool sawFigure = false;
    int runsToFloor = 0;
    int bestRunScore = 0;
    double moneyAtStart = 0.0;

  private:
    struct Watched {
        ty::Ref<KestroGames::Tumbleyard::Obstacle> obstacle;
        size_t kind = 0;
        float lastHitTime = 0.0f;
    };
    // Hazards are found on the first step (they are all in place by then) and watched through the time they
    // last acted on the figure (Obstacle::LastActionTime: the last counted hit for most kinds), so counting
    // needs nothing more from the hazards themselves.
    void FindHazards();
    void CountHits();
    void SampleRunScore();
    void EndRun();
    void SampleMemory();

    bool searched_ = false;
    std::vector<Watched> watched_;
    std::vector<HazardHits> hits_;
    std::vector<bool> hitThisRun_;
    float runMinY_ = 0.0f;
    int runScore_ = 0;
    double runStartedAt_ = 0.0;
    double longestRun_ = 0.0;
    double nextMemorySample_ = 0.0;
    std::vector<uint64_t> rssSamples_;
};

}  // namespace content
