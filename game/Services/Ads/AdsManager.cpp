/*
 * Counts frame time towards the next interstitial and passes privacy values to the ad network.
 * PrivacyManager's event reaches Init, which sets the flag that OnFrame needs before it counts;
 * the remote settings event only changes the interval the count is compared with. Both handlers
 * act only in the copy held by Instance, so the event does not start a second schedule in a later
 * copy.
 */
#include "game/Services/Ads/AdsManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "game/Services/Ads/AdsPrivacy.h"
#include "game/Services/Ads/InterstitialManager.h"
#include "game/Services/Ads/RewardedManager.h"
#include "game/Services/PrivacyManager.h"
#include "game/Services/RemoteConfigManager.h"

void AdsManager::OnWake() {
    ty::SettingsStore& settings = ty::Settings();
    if (!settings.Has(firstInstallTimeKey))
        settings.SetFloat(firstInstallTimeKey, ty::Time::Now());
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void AdsManager::OnEnabled() {
    PrivacyManager::OnInitialize.Add(this, [this] {
        if (Instance.Get() == this)
            Init();
    });
    RemoteConfigManager::FetchCompleted.Add(this, [this] {
        if (Instance.Get() == this)
            ApplyRemoteSettings();
    });
}

void AdsManager::OnDisabled() {
    PrivacyManager::OnInitialize.Remove(this);
    RemoteConfigManager::FetchCompleted.Remove(this);
}

void AdsManager::Init() {
    m_forcedAds = true;
    _isInitialized = true;
}

void AdsManager::ApplyRemoteSettings() {
    if (!RemoteConfigManager::HasAdFrequency()) {
        ty::Log::Info("ads: the remote settings bring no \"adsFrequency\"; the interval stays {} s",
                      InterstitialEveryNSeconds);
        return;
    }
    const float fetched = RemoteConfigManager::adFrequency();
    // The finite check is needed on its own: a comparison with NaN is false, so the minimum alone
    // would let it through. A fetched 10 is refused, 45 is taken.
    if (!std::isfinite(fetched) || fetched < kMinimumInterval) {
        ty::Log::Warning(
            "ads: a fetched \"adsFrequency\" of {} s is below {} s and is refused; the interval "
            "stays {} s",
            fetched, kMinimumInterval, InterstitialEveryNSeconds);
        return;
    }
    InterstitialEveryNSeconds = fetched;
    ty::Log::Info("Fetched AdFrequency: {}", InterstitialEveryNSeconds);
}

void AdsManager::ShowReward(RewardedManager::RewardType rewardType) {
    if (!rewardedManager) {
        ty::Log::Warning("AdsManager: no rewarded manager configured; the reward {} is not asked for",
                         int(rewardType));
        return;
    }
    rewardedManager->ShowRewarded(rewardType);
}

void AdsManager::OnFrame() {
    // Comes before the schedule check, so the network gets the privacy values even while no
    // interstitial is being counted down to.
    HandPrivacyToNetwork();
    if (!m_forcedAds)
        return;
    m_timer += ty::Time::Delta();
    if (m_timer > InterstitialEveryNSeconds) {
        // Reset before the manager is looked at, so a missing one is logged once per interval and
        // not every frame.
        m_timer = 0.0f;
        if (interstitialManager)
            interstitialManager->ShowInterstitial();
        else
            ty::Log::Warning("AdsManager: no interstitial manager configured; the interstitial is skipped");
    }
}

void AdsManager::HandPrivacyToNetwork() {
    const uint32_t version = AdsPrivacy::Version();
    // The flag covers the first hand-over, when the version may still equal the initial 0.
    if (privacyHanded_ && version == privacyVersion_)
        return;
    ty::AdNetwork* network = ty::FindService<ty::AdNetwork>();
    // Nothing is marked as handed over yet, so the next frame tries again.
    if (!network)
        return;
    privacyHanded_ = true;
    privacyVersion_ = version;
    // An unset consent sends nothing; a consent of false is still sent, since the test is on the
    // optional and not its value.
    if (const std::optional<bool> consent = AdsPrivacy::Consent())
        network->SetConsent(*consent);
    if (!AdsPrivacy::DoNotSell().empty())
        network->SetMetaData(AdsPrivacy::kDoNotSellKey, AdsPrivacy::DoNotSell());
}
