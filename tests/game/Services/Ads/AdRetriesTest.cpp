// Retries when no ad comes: one retry routine at a time, a chain of five loads at most (also when the
// network keeps reporting empty loads), and a rewarded video whose show keeps failing given up after three
// tries instead of popping up long after the player asked.
#include <gtest/gtest.h>

#include "AdsFixture.h"

namespace {

using ty::AdKind;

class NoFillTest : public ty::testing::AdsFixture {
  protected:
    ty::SimulatedAdNetworkOptions Options() override {
        ty::SimulatedAdNetworkOptions o = AdsFixture::Options();
        o.interstitial.fillRate = 0.0f;
        return o;
    }
};

// A network that has not started yet: nothing is ever ready and no empty load is reported.
class NotStartedTest : public ty::testing::AdsFixture {
  protected:
    ty::SimulatedAdNetworkOptions Options() override {
        ty::SimulatedAdNetworkOptions o = AdsFixture::Options();
        o.startSeconds = 3600.0f;
        return o;
    }
};

TEST_F(NotStartedTest, TwoAttemptsWithNothingReadyStartOneRetry) {
    Build();
    RunFrames(60);
    const int loadsBefore = network_->LoadRequests(AdKind::Interstitial);
    interstitials_->ShowInterstitial();
    interstitials_->ShowInterstitial();
    EXPECT_TRUE(interstitials_->isTrying);
    EXPECT_EQ(network_->LoadRequests(AdKind::Interstitial), loadsBefore + 2)
        << "each attempt asks for a load";
    RunSeconds(5.1);
    EXPECT_EQ(interstitials_->loadCounter, 1) << "a second retry would have counted a second load";
    EXPECT_EQ(network_->LoadRequests(AdKind::Interstitial), loadsBefore + 3);
}

TEST_F(NoFillTest, TheChainStopsAfterFiveLoadsUntilAnAdIsFoundReady) {
    Build();
    // The first load, when the network starts, comes back empty and starts the chain of 10 s looks.
    RunSeconds(0.5 + 5 * 10.0 + 1.0);
    EXPECT_EQ(interstitials_->loadCounter, 5);
    EXPECT_FALSE(interstitials_->isTrying);
    const int loadsAtCap = network_->LoadRequests(AdKind::Interstitial);
    EXPECT_EQ(loadsAtCap, 1 + 5);
    // Empty loads keep being reported, yet past the cap nobody asks again.
    RunSeconds(120.0);
    EXPECT_EQ(network_->LoadRequests(AdKind::Interstitial), loadsAtCap);
    EXPECT_EQ(interstitials_->loadCounter, 5);

    // An attempt whose retry finds an ad ready starts the count from nothing again.
    network_->Settings(AdKind::Interstitial).fillRate = 1.0f;
    interstitials_->ShowInterstitial();
    RunSeconds(5.1);
    EXPECT_EQ(interstitials_->loadCounter, 0);
    EXPECT_TRUE(HintShown()) << "the retry found the ad and counts down to it";
}

class FailingVideoTest : public ty::testing::AdsFixture {
  protected:
    ty::SimulatedAdNetworkOptions Options() override {
        ty::SimulatedAdNetworkOptions o = AdsFixture::Options();
        o.rewarded.showFailRate = 1.0f;
        return o;
    }
};

TEST_F(FailingVideoTest, AVideoThatNeverShowsIsDroppedAfterThreeRetries) {
    Build();
    RunFrames(60);
    ASSERT_TRUE(network_->IsReady(AdKind::RewardedVideo));
    rewarded_->ShowRewarded(RewardedManager::RewardType::DoubleIncome);
    RunSeconds(60.0);
    EXPECT_EQ(network_->ShowRequests(AdKind::RewardedVideo), 1 + RewardedManager::kMaxShowRetries);
    EXPECT_FALSE(rewarded_->isTrying);
    EXPECT_EQ(rewarded_->currentRewardType, RewardedManager::RewardType::None);
    EXPECT_TRUE(log_->Contains("dropped"));

    // A new request gets its own three tries.
    rewarded_->ShowRewarded(RewardedManager::RewardType::None);
    RunSeconds(60.0);
    EXPECT_EQ(network_->ShowRequests(AdKind::RewardedVideo), 2 * (1 + RewardedManager::kMaxShowRetries));
}

class RewardTest : public ty::testing::AdsFixture {
  protected:
    void TearDown() override {
        RewardedManager::OnRewardedAdShown.Remove(this);
        KestroGames::KestroGames::OnRewardedAdShown.Remove(this);
        AdsFixture::TearDown();
    }
};

TEST_F(RewardTest, TheRewardTypeIsReadableOnlyInTheFrameOfTheReward) {
    Build();
    RunFrames(60);
    std::vector<RewardedManager::RewardType> heard, heardThroughFacade, readInHandler;
    RewardedManager::OnRewardedAdShown.Add(this, [&](RewardedManager::RewardType r) {
        heard.push_back(r);
        readInHandler.push_back(RewardedManager::Instance->currentRewardType);
    });
    KestroGames::KestroGames::OnRewardedAdShown.Add(
        this, [&](RewardedManager::RewardType r) { heardThroughFacade.push_back(r); });
    KestroGames::KestroGames::ShowRewardedVideo(RewardedManager::RewardType::DoubleIncome);
    RunUntil([&] { return !heard.empty(); });
    ASSERT_EQ(heard, (std::vector{RewardedManager::RewardType::DoubleIncome}));
    EXPECT_EQ(readInHandler, heard);
    EXPECT_EQ(heardThroughFacade, heard);
    EXPECT_EQ(rewarded_->currentRewardType, RewardedManager::RewardType::None)
        << "the frame of the reward has ended: a handler one frame later reads None";
}

TEST_F(RewardTest, ARequestWithNoVideoReadyShowsNothingAndKeepsItsType) {
    Build();
    // The network has not loaded its first video yet.
    rewarded_->ShowRewarded(RewardedManager::RewardType::Booster);
    RunFrames(2);
    EXPECT_EQ(network_->ShowRequests(AdKind::RewardedVideo), 0);
    EXPECT_FALSE(network_->IsShowing());
    EXPECT_EQ(rewarded_->currentRewardType, RewardedManager::RewardType::Booster);
}

}  // namespace
