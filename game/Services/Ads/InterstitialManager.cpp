/*
 * Drives interstitials from the ad network's events and two timed retry routines. The network's
 * start leads to the first load; ShowInterstitial then either counts down and shows, or loads and
 * starts ShowAdAgain, which after its wait shows the ad or hands over to LoadAdAgain. Both
 * routines share isTrying, so one wait runs at a time, and loadCounter, which ends the chain at
 * its cap.
 */
#include "game/Services/Ads/InterstitialManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/AdNetwork.h"
#include "game/Services/Ads/AdsBreakHint.h"
#include "game/Services/Ads/AdsManager.h"

namespace {

// Restarts the ads manager's schedule from zero, after an ad closes and on both sides of each
// retry wait.
void ResetScheduleTimer() {
    if (AdsManager::Instance)
        AdsManager::Instance->timer(0.0f);
}

}  // namespace

void InterstitialManager::OnEnabled() {
    ty::AdNetwork* network = ty::FindService<ty::AdNetwork>();
    if (!network) {
        ty::Log::Warning("InterstitialManager: no ad network; interstitials are never shown");
        return;
    }
    network->Initialized.Add(this, [this] { NetworkStarted(); });
    network->LoadFailed.Add(this, [this](ty::AdKind kind) {
        // Within the cap only: past it, a network with no fill would otherwise be asked every 10 s for ever.
        if (kind == ty::AdKind::Interstitial && loadCounter < maxTryLoadCounter)
            StartRoutine(LoadAdAgain());
    });
    network->ShowFailed.Add(this, [this](ty::AdKind kind) {
        if (kind == ty::AdKind::Interstitial)
            StartRoutine(ShowAdAgain());
    });
    network->Closed.Add(this, [](ty::AdKind kind) {
        if (kind == ty::AdKind::Interstitial)
            ResetScheduleTimer();
    });
    // Made after the network started: it missed the start and catches up now.
    if (network->IsInitialized())
        NetworkStarted();
}

void InterstitialManager::OnDisabled() {
    if (ty::AdNetwork* network = ty::FindService<ty::AdNetwork>()) {
        network->Initialized.Remove(this);
        network->LoadFailed.Remove(this);
        network->ShowFailed.Remove(this);
        network->Closed.Remove(this);
    }
}

void InterstitialManager::NetworkStarted() {
    if (firstLoadAsked_)
        return;
    // Both the Initialized event and the catch-up in OnEnabled lead here; the flag also outlives a
    // disable, so enabling again asks for no second first load.
    firstLoadAsked_ = true;
    Load();
}

bool InterstitialManager::Ready() const {
    const ty::AdNetwork* network = ty::FindService<ty::AdNetwork>();
    return network && network->IsReady(ty::AdKind::Interstitial);
}

void InterstitialManager::Load() {
    if (ty::AdNetwork* network = ty::FindService<ty::AdNetwork>())
        network->Load(ty::AdKind::Interstitial);
}

void InterstitialManager::ShowInterstitial() {
    ty::Log::Info("showing interstitial ad");
    if (Ready()) {
        if (!adsBreakHint) {
            ty::Log::Warning(
                "InterstitialManager: no break hint configured; the ad shows without its count-down");
            Show();
            return;
        }
        adsBreakHint->GetObject().SetActive(true);
        adsBreakHint->StartFilling(kCountDownSeconds, [this] { Show(); });
        return;
    }
    ty::Log::Info("interstitial ad not ready");
    Load();
    StartRoutine(ShowAdAgain());
}

// The events go out before the network is looked up, so listeners such as OfflineBanner hear of
// the attempt even when no network is left.
void InterstitialManager::Show() {
    OnInterstitialStart.Raise();
    OnTryShowInterstitial.Raise();
    if (ty::AdNetwork* network = ty::FindService<ty::AdNetwork>())
        network->Show(ty::AdKind::Interstitial);
    if (adsBreakHint)
        adsBreakHint->GetObject().SetActive(false);
}

ty::Routine InterstitialManager::ShowAdAgain() {
    if (isTrying)
        co_return;
    isTrying = true;
    ResetScheduleTimer();
    co_await ty::Seconds(kShowAgainSeconds);
    ResetScheduleTimer();
    if (Ready()) {
        ShowInterstitial();
        isTrying = false;
        loadCounter = 0;
        co_return;
    }
    Load();
    // Cleared before the next routine starts, because LoadAdAgain returns at once while the flag
    // is set.
    isTrying = false;
    // With the cap at 5 and a counter of 0, this makes it 1, and four LoadAdAgain rounds without
    // an ad bring it to 5, where the chain stops.
    ++loadCounter;
    if (loadCounter < maxTryLoadCounter)
        StartRoutine(LoadAdAgain());
}

ty::Routine InterstitialManager::LoadAdAgain() {
    if (isTrying)
        co_return;
    isTrying = true;
    ResetScheduleTimer();
    co_await ty::Seconds(kLoadAgainSeconds);
    ResetScheduleTimer();
    // A ready ad is only noted here, not shown: it waits for the next ShowInterstitial, and the
    // zeroed counter allows a full chain again.
    if (Ready()) {
        isTrying = false;
        loadCounter = 0;
        co_return;
    }
    Load();
    isTrying = false;
    ++loadCounter;
    if (loadCounter < maxTryLoadCounter)
        StartRoutine(LoadAdAgain());
}
