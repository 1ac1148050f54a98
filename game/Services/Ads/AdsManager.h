// AdsManager: the interstitial schedule. Once the consent step has reported (PrivacyManager::OnInitialize)
// it counts game time and asks for an interstitial every InterstitialEveryNSeconds; a rewarded video or a
// closed interstitial starts the count again. Each completed remote fetch may bring another interval
// ("adsFrequency"); a fetch without one keeps the interval in force, and one below kMinimumInterval is
// refused (an interval of 0 would ask for an interstitial every frame). It also hands the consent step's
// privacy values to the ad network whenever they change. One lives across scene loads; a later copy removes
// its own object. On its first wake it stores "firstInstallTime".
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Services/Ads/RewardedManager.h"

class InterstitialManager;

class AdsManager : public ty::Component {
  public:
    static inline ty::Ref<AdsManager> Instance;
    static constexpr const char* firstInstallTimeKey = "firstInstallTime";
    static constexpr float kMinimumInterval = 30.0f;

    // Configuration (scene data).
    ty::Ref<InterstitialManager> interstitialManager;
    ty::Ref<RewardedManager> rewardedManager;
    float InterstitialEveryNSeconds = 60.0f;

    float timer() const { return m_timer; }
    void timer(float value) { m_timer = value; }
    bool IsScheduleRunning() const { return m_forcedAds; }
    bool IsInitialized() const { return _isInitialized; }

    void ShowReward(RewardedManager::RewardType rewardType);

    // The consent step is done: the schedule runs from now on.
    void Init();
    // Takes the fetched "adsFrequency" when there is one and it is at least kMinimumInterval.
    void ApplyRemoteSettings();

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

  private:
    void HandPrivacyToNetwork();

    float m_timer = 0.0f;
    bool m_forcedAds = false;
    bool _isInitialized = false;
    uint32_t privacyVersion_ = 0;
    bool privacyHanded_ = false;
};
