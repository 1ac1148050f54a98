// InterstitialManager: loading, showing and retrying interstitials. An attempt with a ready ad shows the
// break hint's three-second count-down, then the ad; an attempt without one asks the network for one and
// looks again 5 s later, then every 10 s, five loads at most before it gives up until an ad is found
// ready. A failed load restarts the 10-second look only while that cap is not reached, so a network with
// no fill is not asked every 10 s for ever. Events go out just before an ad is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AdsBreakHint;

class InterstitialManager : public ty::Component {
  public:
    static inline ty::Event<> OnTryShowInterstitial;
    static inline ty::Event<> OnInterstitialStart;
    static constexpr float kCountDownSeconds = 3.0f;
    static constexpr float kShowAgainSeconds = 5.0f;
    static constexpr float kLoadAgainSeconds = 10.0f;

    // Configuration (scene data).
    ty::Ref<AdsBreakHint> adsBreakHint;
    int maxTryLoadCounter = 5;

    // State, read by tests and the developer panel.
    int loadCounter = 0;
    bool isTrying = false;

    // One interstitial attempt.
    void ShowInterstitial();

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void NetworkStarted();
    void Show();
    ty::Routine ShowAdAgain();
    ty::Routine LoadAdAgain();
    // True when the network exists and has an interstitial ready.
    bool Ready() const;
    void Load();

    bool firstLoadAsked_ = false;
};
