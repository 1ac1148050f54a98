/*
 * Tags the ad network with the test-suite meta-data on waking, then opens its suite at once if it
 * has started, or else from its Initialized event.
 */
#include "game/Services/Ads/AdsTest.h"

#include "engine/core/Log.h"
#include "engine/services/AdNetwork.h"

void AdsTest::OnWake() {
    ty::AdNetwork* network = ty::FindService<ty::AdNetwork>();
    if (!network) {
        ty::Log::Warning("AdsTest: no ad network to test");
        return;
    }
    network->SetMetaData(kTestSuiteKey, "enable");
    if (network->IsInitialized())
        OpenSuite();
    else
        network->Initialized.Add(this, [this] { OpenSuite(); });
}

void AdsTest::OnDisabled() {
    if (ty::AdNetwork* network = ty::FindService<ty::AdNetwork>())
        network->Initialized.Remove(this);
}

void AdsTest::OpenSuite() {
    if (suiteOpened_)
        return;
    // Latched so that a repeated Initialized event opens the suite at most once.
    suiteOpened_ = true;
    if (ty::AdNetwork* network = ty::FindService<ty::AdNetwork>())
        network->OpenTestSuite();
}
