/*
 * Passes a request on to the interstitial manager held by the ads manager, and only logs a warning
 * when either is absent.
 */
#include "game/Services/Ads/AdsTester.h"

#include "engine/core/Log.h"
#include "game/Services/Ads/AdsManager.h"
#include "game/Services/Ads/InterstitialManager.h"

void AdsTester::ShowAd() {
    if (!AdsManager::Instance || !AdsManager::Instance->interstitialManager) {
        ty::Log::Warning("AdsTester: no ads manager with an interstitial manager to ask");
        return;
    }
    AdsManager::Instance->interstitialManager->ShowInterstitial();
}
