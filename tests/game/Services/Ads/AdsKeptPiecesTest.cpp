// The pieces around the schedule: the privacy values reach the network whenever they change, later copies
// of the kept managers and the facade step aside, and the developer pieces reach the network.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/Services/Ads/AdsPrivacy.h"
#include "game/Services/Ads/AdsTest.h"
#include "game/Services/Ads/AdsTester.h"

namespace {

using ty::AdKind;

// Runs the fixture's ad scene and checks what its network_ receives from AdsPrivacy, from the
// static facade and from the developer components. AdsPrivacy keeps its values statically, so
// TearDown clears them before the base fixture ends; otherwise a later test would begin with this
// one's consent. The tests act first and then run frames, because most effects are only expected
// after a frame.
class AdsKeptPiecesTest : public ty::testing::AdsFixture {
  protected:
    void TearDown() override {
        AdsPrivacy::Clear();
        AdsFixture::TearDown();
    }
};

TEST_F(AdsKeptPiecesTest, ThePrivacyValuesReachTheNetworkWheneverTheyChange) {
    AdsPrivacy::Clear();
    Build();
    RunFrames(1);
    EXPECT_FALSE(network_->Consent());
    EXPECT_EQ(network_->MetaData(AdsPrivacy::kDoNotSellKey), "");
    // The third step repeats the first, so going back to an earlier value has to be delivered too.
    const struct {
        bool consent;
        const char* doNotSell;
    } steps[] = {{true, "false"}, {false, "true"}, {true, "false"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.doNotSell);
        AdsPrivacy::SetConsent(s.consent);
        AdsPrivacy::SetMetaData(AdsPrivacy::kDoNotSellKey, s.doNotSell);
        RunFrames(1);
        EXPECT_EQ(network_->Consent(), s.consent);
        EXPECT_EQ(network_->MetaData(AdsPrivacy::kDoNotSellKey), s.doNotSell);
    }
}

TEST_F(AdsKeptPiecesTest, LaterCopiesStepAsideAndTheFirstOnesLiveOn) {
    Build();
    RunFrames(1);
    ty::SceneObject& later = ty::SceneObject::Create("later copies");
    later.Add<RewardedManager>();
    later.Add<KestroGames::KestroGames>();
    ty::SceneObject& laterSchedule = ty::SceneObject::Create("later schedule");
    laterSchedule.Add<AdsManager>();
    RunFrames(2);
    EXPECT_EQ(RewardedManager::Instance.Get(), rewarded_);
    EXPECT_EQ(AdsManager::Instance.Get(), manager_);
    ASSERT_TRUE(KestroGames::KestroGames::Instance);
    // The facade that survives is the one on the kept manager's own object.
    EXPECT_EQ(&KestroGames::KestroGames::Instance->GetObject(), &manager_->GetObject());
    EXPECT_EQ(later.Get<RewardedManager>(), nullptr) << "the copy removes itself, not its object";
    EXPECT_EQ(later.Get<KestroGames::KestroGames>(), nullptr);

    // Only the kept manager asks for the video: one request, one show.
    RunSeconds(1.0);
    // Without a loaded video the count below would say nothing about copies, so the test stops
    // here.
    ASSERT_TRUE(network_->IsReady(AdKind::RewardedVideo));
    KestroGames::KestroGames::ShowRewardedVideo(RewardedManager::RewardType::None);
    RunFrames(2);
    // A removed copy that still listened would make this 2.
    EXPECT_EQ(network_->ShowRequests(AdKind::RewardedVideo), 1);
}

TEST_F(AdsKeptPiecesTest, TheDeveloperPiecesReachTheNetwork) {
    Build();
    ty::SceneObject& developer = ty::SceneObject::Create("developer");
    auto& suite = developer.Add<AdsTest>();
    auto& tester = developer.Add<AdsTester>();
    // No frame has run since Add, so the key is set while the component is being added, ahead of
    // the network's start.
    EXPECT_EQ(network_->MetaData(AdsTest::kTestSuiteKey), "enable");
    EXPECT_FALSE(suite.SuiteOpened()) << "the network has not started yet";
    RunFrames(1);
    EXPECT_TRUE(suite.SuiteOpened());
    EXPECT_TRUE(log_->Contains("ad network test suite"));
    RunSeconds(1.0);
    ASSERT_TRUE(network_->IsReady(AdKind::Interstitial));
    // Only about a second has passed, and no frame runs between this call and the check, so the
    // hint must appear within the call.
    tester.ShowAd();
    EXPECT_TRUE(HintShown()) << "an attempt now, without waiting for the schedule";
}

}  // namespace
