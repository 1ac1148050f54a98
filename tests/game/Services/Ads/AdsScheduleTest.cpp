// The interstitial schedule: an attempt every interval of game time after the consent step, its 3 s
// count-down before the ad, a rewarded video moving the next attempt, a standing time scale stopping the
// count, and the remote interval taken only when it is there and not too short.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AdsFixture.h"
#include "engine/core/SettingsStore.h"
#include "game/Services/PrivacyManager.h"
#include "game/Services/RemoteConfigManager.h"

namespace {

using ty::AdKind;

// The count-down calls back one frame after it ends, and the network opens the ad in its next step.
constexpr double kFrameSlack = 3.0 / 60.0;

class AdsScheduleTest : public ty::testing::AdsFixture {};

// Writes what a fetch would have brought.
class FetchedSettings : public RemoteConfigManager {
  public:
    static void Bring(bool has, float value) {
        hasAdFrequency_ = has;
        fetchedAdFrequency_ = value;
    }
};

TEST_F(AdsScheduleTest, EverySixtySecondsAnAttemptAndThreeSecondsLaterTheAd) {
    Build(60.0f);
    RunSeconds(20.0);
    EXPECT_FALSE(HintShown()) << "nothing before the consent step";
    PrivacyManager::OnInitialize.Raise();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_NEAR(RunUntil([this] { return HintShown(); }), 60.0, kFrameSlack);
        EXPECT_EQ(hint_->timeText->Text(), "3");
        EXPECT_EQ(shows_, round);
        EXPECT_NEAR(RunUntil([this] { return network_->IsShowing(); }), 3.0, kFrameSlack);
        EXPECT_EQ(shows_, round + 1);
        EXPECT_FALSE(HintShown());
        // The ad runs on the network's real-time clock while the game stands still; it closes at once.
        RunUntil([this] { return network_->CanClose(); });
        ASSERT_TRUE(network_->Close());
        EXPECT_EQ(manager_->timer(), 0.0f) << "a closed interstitial starts the count again";
        // Nothing reloads after a close: the next attempt asks for one and shows it on the retry.
        network_->Load(AdKind::Interstitial);
    }
}

TEST_F(AdsScheduleTest, ARewardedVideoMovesTheNextAttemptAndTheGameStandsStillMeanwhile) {
    const struct {
        bool watchToTheEnd;
        float timerAfterClose;
        double nextAttempt;
    } cases[] = {{false, -30.0f, 90.0}, {true, 0.0f, 60.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.watchToTheEnd);
        Fresh();
        Build(60.0f);
        PrivacyManager::OnInitialize.Raise();
        RunUntil([this] { return manager_->timer() >= 50.0f; });
        ASSERT_TRUE(network_->IsReady(AdKind::RewardedVideo));
        rewarded_->ShowRewarded(RewardedManager::RewardType::DoubleIncome);
        EXPECT_EQ(manager_->timer(), -30.0f);
        RunFrames(1);
        ASSERT_TRUE(network_->IsShowing());
        EXPECT_EQ(ty::Time::Scale(), 0.0f);
        // The frame that opened it still ran at full speed.
        const float atOpen = manager_->timer();
        EXPECT_NEAR(atOpen, -30.0f, 0.02f);
        RunFrames(30);
        EXPECT_EQ(manager_->timer(), atOpen) << "the count stands while the video runs";
        if (c.watchToTheEnd)
            RunFrames(2 * 60);
        ASSERT_TRUE(network_->Close());
        EXPECT_EQ(ty::Time::Scale(), 1.0f);
        EXPECT_NEAR(manager_->timer(), c.timerAfterClose, 0.02f);
        EXPECT_NEAR(RunUntil([this] { return HintShown(); }), c.nextAttempt, kFrameSlack);
    }
}

TEST_F(AdsScheduleTest, AStandingTimeScaleStopsTheCount) {
    Build(60.0f);
    PrivacyManager::OnInitialize.Raise();
    RunSeconds(10.0);
    const float before = manager_->timer();
    ty::Time::SetScale(0.0f);
    RunFrames(600);
    EXPECT_EQ(manager_->timer(), before);
    ty::Time::SetScale(0.5f);
    RunFrames(60);
    EXPECT_NEAR(manager_->timer(), before + 0.5f, 1e-3f);
    ty::Time::SetScale(1.0f);
}

TEST_F(AdsScheduleTest, TheRemoteIntervalIsTakenOnlyWhenItIsThereAndLongEnough) {
    const struct {
        bool has;
        float value;
        float interval;
        bool logsRefusal;
    } cases[] = {
        {false, 0.0f, 60.0f, false}, {true, 45.0f, 45.0f, false},
        {true, 30.0f, 30.0f, false}, {true, 29.9f, 60.0f, true},
        {true, 0.0f, 60.0f, true},   {true, std::numeric_limits<float>::quiet_NaN(), 60.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Fresh();
        Build(60.0f);
        log_->Clear();
        FetchedSettings::Bring(c.has, c.value);
        RemoteConfigManager::FetchCompleted.Raise();
        EXPECT_EQ(manager_->InterstitialEveryNSeconds, c.interval);
        EXPECT_EQ(log_->Contains("refused"), c.logsRefusal);
        EXPECT_EQ(log_->Contains("Fetched AdFrequency: "), c.has && !c.logsRefusal);
    }
    FetchedSettings::Bring(false, 0.0f);
}

TEST_F(AdsScheduleTest, TheFirstWakeStoresTheInstallTimeOnceAndOneManagerLivesOn) {
    RunSeconds(2.0);
    Build();
    ASSERT_TRUE(ty::Settings().Has(AdsManager::firstInstallTimeKey));
    const float stored = ty::Settings().GetFloat(AdsManager::firstInstallTimeKey);
    EXPECT_NEAR(stored, 2.0f, 0.05f);
    RunSeconds(3.0);
    ty::SceneObject& later = ty::SceneObject::Create("later ads");
    later.Add<AdsManager>();
    RunFrames(2);
    EXPECT_EQ(AdsManager::Instance.Get(), manager_);
    EXPECT_EQ(ty::Settings().GetFloat(AdsManager::firstInstallTimeKey), stored);
}

}  // namespace
