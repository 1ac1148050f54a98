// RemoteConfigManager: the remote settings of this run, fetched once at start. What the rest of the game
// reads: the fetch-completed event and the interstitial interval it brought, if it brought one.
//
// "adsFrequency" is validated before it is taken; a configuration without it (or with a value that does not
// fit) leaves HasAdFrequency() false, so the schedule keeps its own interval.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class RemoteConfigManager : public ty::Component {
  public:
    // Raised once after every completed fetch.
    static inline ty::Event<> FetchCompleted;

    // The fetched "adsFrequency" in seconds; 0 when the last configuration lacked it.
    static float adFrequency() { return fetchedAdFrequency_; }
    static bool HasAdFrequency() { return hasAdFrequency_; }

  protected:
    // Written by the fetch on the main thread, before FetchCompleted is raised.
    static inline float fetchedAdFrequency_ = 0.0f;
    static inline bool hasAdFrequency_ = false;
};
