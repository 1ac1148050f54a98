/*
 * Takes a reward request through the ad network and back. ShowRewarded stores the type and shows a
 * ready video; Opened and Closed stop and restart game time, RewardEarned raises the stored type
 * to listeners, and ShowFailed starts the retry routine. The type, the retry count and isTrying
 * are shared by these paths, so the order in which they change matters.
 */
#include "game/Services/Ads/RewardedManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "game/Services/Ads/AdsManager.h"

namespace {

constexpr float kWaitBeforeLoad = 1.0f;
constexpr float kWaitBeforeShow = 3.0f;

void SetScheduleTimer(float value) {
    if (AdsManager::Instance)
        AdsManager::Instance->timer(value);
}

}  // namespace

void RewardedManager::OnWake() {
    if (Instance && Instance.Get() != this) {
        // Read by OnEnabled, so a copy marked for destruction does not subscribe to the network.
        removed_ = true;
        ty::Destroy(*this);
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void RewardedManager::OnEnabled() {
    if (removed_)
        return;
    ty::AdNetwork* network = ty::FindService<ty::AdNetwork>();
    if (!network) {
        ty::Log::Warning("RewardedManager: no ad network; rewarded videos are never shown");
        return;
    }
    network->Opened.Add(this, [this](ty::AdKind kind) {
        if (kind != ty::AdKind::RewardedVideo)
            return;
        // An opened video ends the run of failures, so a later one gets the full number of
        // retries.
        showRetries_ = 0;
        ty::Time::SetScale(0.0f);
    });
    network->Closed.Add(this, [](ty::AdKind kind) {
        if (kind == ty::AdKind::RewardedVideo)
            ty::Time::SetScale(1.0f);
    });
    network->ShowFailed.Add(this, [this](ty::AdKind kind) {
        if (kind == ty::AdKind::RewardedVideo)
            StartRoutine(LoadRewarededAgain());
    });
    network->RewardEarned.Add(this, [this] { UserRewarded(); });
}

void RewardedManager::OnDisabled() {
    if (ty::AdNetwork* network = ty::FindService<ty::AdNetwork>()) {
        network->Opened.Remove(this);
        network->Closed.Remove(this);
        network->ShowFailed.Remove(this);
        network->RewardEarned.Remove(this);
    }
}

void RewardedManager::ShowRewarded(RewardType rewardType) {
    currentRewardType = rewardType;
    showRetries_ = 0;
    ty::Log::Info("ShowRewarded");
    const ty::AdNetwork* network = ty::FindService<ty::AdNetwork>();
    if (network && network->IsReady(ty::AdKind::RewardedVideo))
        ShowAd();
}

void RewardedManager::ShowAd() {
    SetScheduleTimer(kTimerAtVideoStart);
    if (ty::AdNetwork* network = ty::FindService<ty::AdNetwork>())
        network->Show(ty::AdKind::RewardedVideo);
}

void RewardedManager::UserRewarded() {
    // Replaces the negative value ShowAd gave the schedule when the video started.
    SetScheduleTimer(0.0f);
    OnRewardedAdShown.Raise(currentRewardType);
    StartRoutine(ResetRewardType());
}

ty::Routine RewardedManager::ResetRewardType() {
    co_await ty::EndOfFrame();
    currentRewardType = RewardType::None;
}

ty::Routine RewardedManager::LoadRewarededAgain() {
    if (isTrying)
        co_return;
    // Failures 1 to 3 raise the count to 1, 2 and 3 and each lead to a new show; the fourth finds
    // 3 and drops the request.
    if (showRetries_ >= kMaxShowRetries) {
        ty::Log::Warning(
            "RewardedManager: the rewarded video could not be shown after {} retries; the request "
            "is dropped",
            kMaxShowRetries);
        showRetries_ = 0;
        currentRewardType = RewardType::None;
        co_return;
    }
    ++showRetries_;
    isTrying = true;
    co_await ty::Seconds(kWaitBeforeLoad);
    if (ty::AdNetwork* network = ty::FindService<ty::AdNetwork>())
        network->Load(ty::AdKind::RewardedVideo);
    co_await ty::Seconds(kWaitBeforeShow);
    // Cleared before ShowAd, so that a failure of this very show can start the next retry instead
    // of returning at the guard.
    isTrying = false;
    ShowAd();
}
