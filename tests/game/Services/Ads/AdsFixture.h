// AdsFixture: an engine with the simulated ad network (quick loads, no panel) and the kept ads object —
// schedule, interstitial and rewarded managers, the facade and a break hint with its image and label.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/Service.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Services/Ads/AdsBreakHint.h"
#include "game/Services/Ads/AdsManager.h"
#include "game/Services/Ads/InterstitialManager.h"
#include "game/Services/Ads/RewardedManager.h"
#include "game/Services/KestroGames.h"
#include "support/EngineTest.h"

namespace ty::testing {

class AdsFixture : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallNetwork();
    }
    // A new engine on the same data folder, with its own network, for one more case of a table.
    void Fresh() {
        InterstitialManager::OnTryShowInterstitial.Remove(this);
        Restart();
        shows_ = 0;
        InstallNetwork();
    }
    void InstallNetwork() {
        network_ = &GetEngine().AddSystem<ServiceHub>().Emplace<AdNetwork, SimulatedAdNetwork>(Options());
    }

    // What the network is made with; tests change it before Build.
    virtual SimulatedAdNetworkOptions Options() {
        SimulatedAdNetworkOptions o;
        o.startSeconds = 0.0f;
        o.interstitial = {0.5f, 1.0f, 0.0f, 1.0f};
        o.rewarded = {0.5f, 1.0f, 0.0f, 2.0f};
        o.closeUnattendedSeconds = 0.0f;
        return o;
    }

    void Build(float interval = 60.0f) {
        SceneObject& hintObject = SceneObject::Create("break hint");
        hintObject.SetActive(false);
        hint_ = &hintObject.Add<AdsBreakHint>();
        hint_->fillImage = &SceneObject::Create("fill", &hintObject.GetTransform()).Add<Image>();
        hint_->timeText = &SceneObject::Create("seconds", &hintObject.GetTransform()).Add<TextLabel>();

        SceneObject& ads = SceneObject::Create("ads");
        ads.SetActive(false);
        interstitials_ = &ads.Add<InterstitialManager>();
        interstitials_->adsBreakHint = hint_;
        rewarded_ = &ads.Add<RewardedManager>();
        manager_ = &ads.Add<AdsManager>();
        manager_->interstitialManager = interstitials_;
        manager_->rewardedManager = rewarded_;
        manager_->InterstitialEveryNSeconds = interval;
        ads.Add<KestroGames::KestroGames>();
        ads.SetActive(true);
        InterstitialManager::OnTryShowInterstitial.Add(this, [this] { ++shows_; });
    }
    void TearDown() override {
        InterstitialManager::OnTryShowInterstitial.Remove(this);
        EngineTest::TearDown();
    }

    // Runs frames until `done` holds; the game time it took, or a negative number after `maxFrames`.
    double RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 400) {
        const double start = Time::NowPrecise();
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return Time::NowPrecise() - start;
            RunFrames(1);
        }
        return -1.0;
    }
    bool HintShown() const { return hint_ && hint_->GetObject().IsActive(); }

    SimulatedAdNetwork* network_ = nullptr;
    AdsBreakHint* hint_ = nullptr;
    InterstitialManager* interstitials_ = nullptr;
    RewardedManager* rewarded_ = nullptr;
    AdsManager* manager_ = nullptr;
    int shows_ = 0;
};

}  // namespace ty::testing
