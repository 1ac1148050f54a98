// The course's advertising chain as a player meets it: the offer shows a second after the course opens,
// pressing it plays the simulated video on its panel with the game standing still, and the reward doubles
// the wallet's gains for the bonus's time.
#include "content/CourseAds.h"

#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/CourseAdsPanel.h"
#include "content/CourseScene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/Economy/DoubleIncomeManager.h"
#include "game/SaveLoad/Player.h"
#include "game/Services/Ads/AdsManager.h"
#include "game/Services/Ads/RewardedManager.h"
#include "support/EngineTest.h"

namespace content {
namespace {

// Plays the rewarded offer through from start to end in the real course scene: wait for the
// button, press it, let the simulated video run, close it, then measure a gain and the countdown.
// The steps build on each other, so the order matters: the reward must come before the close, and
// the clock has to run again before the timer can be checked.
class CourseAdsTest : public ty::testing::EngineTest {
  protected:
    void LoadCourse() {
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
    }
};

TEST_F(CourseAdsTest, TheOfferPlaysAVideoAndItsRewardDoublesTheGains) {
    LoadCourse();
    auto* manager = ty::FindFirst<KestroGames::DoubleIncomeManager>(true);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(AdsManager::Instance);
    ASSERT_TRUE(RewardedManager::Instance);
    EXPECT_FALSE(manager->doubleIncomeButton->IsActive());
    RunSeconds(4.0);
    EXPECT_TRUE(manager->doubleIncomeButton->IsActive());
    EXPECT_EQ(manager->amountOfTimeText->Text(), "2min");

    auto* network = dynamic_cast<ty::SimulatedAdNetwork*>(ty::FindService<ty::AdNetwork>());
    ASSERT_NE(network, nullptr);
    ASSERT_TRUE(network->IsReady(ty::AdKind::RewardedVideo));
    // Raising the event runs the button's listeners directly, without simulating a pointer.
    manager->button->onClick.Raise();
    RunFrames(1);
    ASSERT_TRUE(network->IsShowing());
    EXPECT_EQ(ty::Time::Scale(), 0.0f);
    std::vector<ty::Canvas*> canvases;
    ty::FindAll(canvases, false);
    bool panelAbove = false;
    for (ty::Canvas* canvas : canvases)
        panelAbove |=
            canvas->GetObject().Name() == "Rewarded video panel" && canvas->sortOrder == kAdPanelSortOrder;
    EXPECT_TRUE(panelAbove);

    // The video's length is turned into frames at 60 a second, with two to spare: 15 seconds give
    // 15 * 60 + 2 = 902 frames.
    RunFrames(int(network->Settings(ty::AdKind::RewardedVideo).lengthSeconds * 60.0f) + 2);
    EXPECT_TRUE(network->RewardGranted());
    EXPECT_TRUE(manager->IsRunning());
    // The reward is granted and the bonus runs while the panel is still up; only closing it brings
    // the time scale back from 0 to 1.
    ASSERT_TRUE(network->Close());
    EXPECT_EQ(ty::Time::Scale(), 1.0f);

    ASSERT_TRUE(KestroGames::Player::Instance);
    // The wallet may already hold money, so the gain is taken as a difference: 5 put in must
    // arrive as 10.
    const float before = KestroGames::Player::Instance->money;
    KestroGames::Player::Instance->ChangeMoney(5.0f, true);
    EXPECT_FLOAT_EQ(KestroGames::Player::Instance->money - before, 10.0f);
    // Half a second past a whole one keeps the check clear of the moment the label changes. Of 120
    // seconds 118.5 are left, which the label shows as 119, or 1m:59s.
    RunSeconds(1.5);
    EXPECT_EQ(manager->timerText->Text(), "1m:59s");
}

}  // namespace
}  // namespace content
