// AutoplayPlan: one thing the autoplay knows how to do (place hazards, run the machines, buy upgrades,
// take an offer, move on, answer a panel). The bot asks its plans in priority order whenever the finger
// is free; the first that queues a gesture has the turn.
//
// A plan finds what it needs afresh at each turn (a scene can be built again under the same index), and
// it looks at the game only through what a player sees (the scene's widgets, prices, the wallet, where
// things stand on screen) and acts only through the finger, so it can never do what a player could not.
#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace KestroGames::Autoplay {

class ScriptedPointer;

struct AutoplayContext {
    ScriptedPointer& pointer;
    // The autoplay's own stream: its choices never shift the game's random numbers.
    ty::Random& random;
    double gameSeconds = 0.0;
    // The build index of the scene that is open.
    int scene = -1;
    // Set during a turn by the plan that moves on to the next course once nothing but money is missing
    // for it: the plans after it buy nothing then.
    bool savingForNextCourse = false;
};

class AutoplayPlan {
  public:
    virtual ~AutoplayPlan() = default;
    // For the log and the report.
    virtual const char* Name() const = 0;
    // A new scene opened: whatever the plan remembered of the old one is gone.
    virtual void OnSceneOpened(int /*scene*/) {}
    // Queues a gesture on `context.pointer` and returns true, or leaves the turn to the next plan.
    virtual bool TryAct(AutoplayContext& context) = 0;
    // How many times this plan acted, for the report.
    int actions = 0;
};

}  // namespace KestroGames::Autoplay
