// RemoteConfigManager: the remote settings of this run, fetched once at start. What the rest of the game
// reads: the fetch-completed event and the interstitial interval it brought, if it brought one.
//
// The fetch goes through the remote-settings service (an address from data/remote-settings.json, or a
// file in the data folder, remote-config.json) without holding up a frame; its answer is taken on the main
// thread, logged whole in one line, checked and then announced. "adsFrequency" is validated before it is
// taken: a number of seconds from 30 (an interstitial attempt every frame would follow from less) to a day. A
// configuration without it, or with a value of another type or outside that range (logged), leaves
// HasAdFrequency() false, so the schedule keeps its own interval. A fetch that brings no configuration is
// logged and raises nothing. The first copy wins and is kept across scenes; a later one destroys its
// object, so a return to the start scene fetches nothing more.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace ty {
struct RemoteSettingsAnswer;
}

class RemoteConfigManager : public ty::Component {
  public:
    using RemoteConfigManagerDelegate = ty::Event<>;

    static inline ty::Ref<RemoteConfigManager> Instance;
    // Raised once after every completed fetch.
    static inline RemoteConfigManagerDelegate FetchCompleted;

    static constexpr const char* kAdFrequencyKey = "adsFrequency";
    static constexpr float kMinAdFrequency = 30.0f;
    static constexpr float kMaxAdFrequency = 86400.0f;

    // The fetched "adsFrequency" in seconds; 0 when the last configuration lacked it.
    static float adFrequency() { return fetchedAdFrequency_; }
    static bool HasAdFrequency() { return hasAdFrequency_; }

    void OnWake() override;
    void OnFirstFrame() override;

    // Takes a fetched configuration: the log line, the checked settings, then FetchCompleted.
    void ApplyRemoteSettings(const ty::RemoteSettingsAnswer& configResponse);
    // Fetches happened in this run (one, unless a test asks for more).
    int Fetches() const { return fetches_; }
    void RequestFetch();

  protected:
    // Written by the fetch on the main thread, before FetchCompleted is raised.
    static inline float fetchedAdFrequency_ = 0.0f;
    static inline bool hasAdFrequency_ = false;

  private:
    int fetches_ = 0;
};
