// RunMonitor: watches a run of the course and sums up what happened — launches, resets, coins paid, the
// wallet, the stored best, how high and low the figure went and whether physics ever saw a non-finite
// value. The headless executable prints it and writes it as JSON; tests read it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace content {

struct RunSummary {
    int64_t frames = 0;
    uint64_t fixedSteps = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    int launches = 0;
    int resets = 0;
    double coinsPaid = 0.0;
    double money = 0.0;
    int highScore = 0;
    double ragdollMinY = 0.0;
    double ragdollMaxY = 0.0;
    uint64_t nanDetected = 0;

    std::string ToJson() const;
    std::string ToText() const;
};

class RunMonitor : public ty::Component {
  public:
    static RunMonitor* Find();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

    // What the run did so far; frames and times are the caller's (the loop knows them).
    RunSummary Summary() const;

    int resets = 0;
    double coinsPaid = 0.0;
    float minY = 0.0f, maxY = 0.0f;
    bool sawFigure = false;
};

}  // namespace content
