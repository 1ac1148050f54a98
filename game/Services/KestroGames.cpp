/*
 * Passes ad requests from the interface to the ads manager's two managers, and passes reward
 * events back out through its own static event. The request methods are static and need no live
 * copy, but rewards are forwarded only while the kept component is enabled. A request made without
 * the needed manager ends in a warning.
 */
#include "game/Services/KestroGames.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/Services/Ads/AdsManager.h"
#include "game/Services/Ads/InterstitialManager.h"

namespace KestroGames {

void KestroGames::OnWake() {
    if (Instance && Instance.Get() != this) {
        // OnEnabled tests this flag, so a copy being removed does not subscribe and a reward is
        // not raised twice.
        removed_ = true;
        ty::Destroy(*this);
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void KestroGames::OnEnabled() {
    if (!removed_)
        RewardedManager::OnRewardedAdShown.Add(this,
                                               [this](RewardedManager::RewardType r) { RewardSuccess(r); });
}

void KestroGames::OnDisabled() {
    RewardedManager::OnRewardedAdShown.Remove(this);
}

void KestroGames::RewardSuccess(RewardedManager::RewardType r) {
    OnRewardedAdShown.Raise(r);
}

void KestroGames::ShowInterstitial() {
    if (!AdsManager::Instance || !AdsManager::Instance->interstitialManager) {
        ty::Log::Warning("KestroGames: no ads manager with an interstitial manager; no interstitial");
        return;
    }
    AdsManager::Instance->interstitialManager->ShowInterstitial();
}

void KestroGames::ShowRewardedVideo(RewardedManager::RewardType rewardType) {
    if (!AdsManager::Instance || !AdsManager::Instance->rewardedManager) {
        ty::Log::Warning("KestroGames: no ads manager with a rewarded manager; no rewarded video");
        return;
    }
    AdsManager::Instance->rewardedManager->ShowRewarded(rewardType);
}

}  // namespace KestroGames
