// The double-income bonus: only a DoubleIncome reward starts it, it counts down second by second in the
// game's own words ("1m:29s", "59s", "01s"), the wallet doubles gains (never expenses) while it runs, and it
// ends after its time — or when its manager goes away, so nothing is doubled for ever.
#include "game/Economy/DoubleIncomeManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/SaveLoad/Player.h"
#include "game/Services/Ads/RewardedManager.h"
#include "support/EngineTest.h"

namespace {

using KestroGames::DoubleIncomeManager;
using RewardType = RewardedManager::RewardType;

// Takes the double-income bonus from reward to end and checks its texts, its offer and timer
// objects and the wallet. Make wires a manager to its widgets beside a separate rewarded manager;
// a test then lets a frame pass and raises OnRewardedAdShown with a reward type, which is what
// starts the bonus. The running state shows in two places that must agree: the manager's own
// IsRunning and the EarnDoubleIncome flag on the rewarded manager.
class DoubleIncomeManagerTest : public ty::testing::EngineTest {
  protected:
    DoubleIncomeManager& Make(float seconds) {
        ty::SceneObject::Create("rewarded").Add<RewardedManager>();
        ty::SceneObject& o = ty::SceneObject::Create("double income");
        // Inactive until every field is set, because waking already fills in the texts: the
        // countdown test reads them straight after Make, before any frame.
        o.SetActive(false);
        auto& manager = o.Add<DoubleIncomeManager>();
        manager.doubleIncomeTime = seconds;
        ty::SceneObject& offer = ty::SceneObject::Create("offer", &o.GetTransform());
        manager.button = &offer.Add<ty::Button>();
        manager.doubleIncomeButton = &offer;
        manager.amountOfTimeText =
            &ty::SceneObject::Create("length", &offer.GetTransform()).Add<ty::TextLabel>();
        ty::SceneObject& timer = ty::SceneObject::Create("timer", &o.GetTransform());
        // Starts hidden, so a test that finds the timer active knows the bonus switched it on.
        timer.SetActive(false);
        manager.DoubleIncomeTimerObject = &timer;
        manager.timerText = &timer.Add<ty::TextLabel>();
        o.SetActive(true);
        return manager;
    }
    // The flag lives on the rewarded manager, which can outlast the bonus's manager; without an
    // instance nothing is doubled.
    static bool Doubling() {
        return RewardedManager::Instance && RewardedManager::Instance->EarnDoubleIncome;
    }
};

TEST_F(DoubleIncomeManagerTest, TimesReadInWholeMinutesAndSeconds) {
    // The offer drops the odd seconds: 119 s is one whole minute and 59 s, so it reads "1min", and
    // 59 s reads "0min". The time left keeps them, padded to two digits, and leaves the minutes
    // out below 60 s, so 1 s reads "01s".
    const struct {
        float seconds;
        const char* offer;
        const char* left;
    } cases[] = {
        {120.0f, "2min", "2m:00s"}, {119.0f, "1min", "1m:59s"}, {90.0f, "1min", "1m:30s"},
        {89.0f, "1min", "1m:29s"},  {60.0f, "1min", "1m:00s"},  {59.0f, "0min", "59s"},
        {1.0f, "0min", "01s"},      {0.0f, "0min", "00s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        char text[24];
        DoubleIncomeManager::FormatOffer(c.seconds, text);
        EXPECT_STREQ(text, c.offer);
        DoubleIncomeManager::FormatTimeLeft(c.seconds, text);
        EXPECT_STREQ(text, c.left);
    }
}

TEST_F(DoubleIncomeManagerTest, OnlyADoubleIncomeRewardStartsTheBonus) {
    const struct {
        RewardType reward;
        bool starts;
    } cases[] = {{RewardType::None, false}, {RewardType::Booster, false}, {RewardType::DoubleIncome, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.reward));
        // A fresh engine for each reward, so a bonus started in one case cannot show up in the
        // next.
        Restart();
        DoubleIncomeManager& manager = Make(90.0f);
        RunFrames(1);
        RewardedManager::OnRewardedAdShown.Raise(c.reward);
        EXPECT_EQ(manager.IsRunning(), c.starts);
        EXPECT_EQ(Doubling(), c.starts);
        // The button is locked exactly while the bonus runs, so the offer cannot be taken again on
        // top of it.
        EXPECT_EQ(manager.button->IsInteractable(), !c.starts);
        EXPECT_EQ(manager.DoubleIncomeTimerObject->IsActive(), c.starts);
    }
}

TEST_F(DoubleIncomeManagerTest, NinetySecondsCountDownFromOneMinuteTwentyNineAndEnd) {
    DoubleIncomeManager& manager = Make(90.0f);
    EXPECT_EQ(manager.amountOfTimeText->Text(), "1min");
    // Outside a bonus the timer label carries the offer's text, not a time left; the last row
    // below expects it back.
    EXPECT_EQ(manager.timerText->Text(), "1min");
    RunFrames(1);
    RewardedManager::OnRewardedAdShown.Raise(RewardType::DoubleIncome);
    // Each `after` counts from the row before, so the rows stand at 1, 30, 31, 89 and 90 seconds.
    // With 90 to run, that leaves 89 ("1m:29s"), 60, 59, 1 and finally 0, where the bonus is over.
    const struct {
        double after;
        const char* left;
        bool running;
    } moments[] = {{1.0, "1m:29s", true},
                   {29.0, "1m:00s", true},
                   {1.0, "59s", true},
                   {58.0, "01s", true},
                   {1.0, "1min", false}};
    for (const auto& m : moments) {
        SCOPED_TRACE(m.left);
        RunSeconds(m.after);
        // One more frame lets a tick that is due at this very moment reach the label before it is
        // read.
        RunFrames(1);
        EXPECT_EQ(manager.timerText->Text(), m.left);
        EXPECT_EQ(Doubling(), m.running);
    }
    EXPECT_TRUE(manager.button->IsInteractable());
    EXPECT_FALSE(manager.DoubleIncomeTimerObject->IsActive());
    EXPECT_TRUE(manager.doubleIncomeButton->IsActive());
}

TEST_F(DoubleIncomeManagerTest, GainsThatAskForItAreDoubledAndExpensesAreNot) {
    DoubleIncomeManager& manager = Make(90.0f);
    auto& player = ty::SceneObject::Create("player").Add<KestroGames::Player>();
    RunFrames(1);
    RewardedManager::OnRewardedAdShown.Raise(RewardType::DoubleIncome);
    ASSERT_TRUE(manager.IsRunning());
    const struct {
        float amount;
        bool askForDouble;
        float change;
    } cases[] = {{10.0f, true, 20.0f}, {10.0f, false, 10.0f}, {-5.0f, true, -5.0f}, {-5.0f, false, -5.0f}};
    // The balance goes from 100 to 120, 130, 125 and 120, so the expenses never bring it near
    // zero.
    player.money = 100.0f;
    for (const auto& c : cases) {
        // Gives each row its own number in the trace: 101, 100, -49 and -50.
        SCOPED_TRACE(c.amount * 10 + (c.askForDouble ? 1 : 0));
        const float before = player.money;
        player.ChangeMoney(c.amount, c.askForDouble);
        EXPECT_FLOAT_EQ(player.money - before, c.change);
    }
    // One second past the 90, so the bonus is surely over when the same gain is made again.
    RunSeconds(91.0);
    ASSERT_FALSE(manager.IsRunning());
    const float before = player.money;
    player.ChangeMoney(10.0f, true);
    EXPECT_FLOAT_EQ(player.money - before, 10.0f) << "the bonus is over";
}

TEST_F(DoubleIncomeManagerTest, TheBonusEndsWithItsManager) {
    DoubleIncomeManager& manager = Make(90.0f);
    RunFrames(1);
    RewardedManager::OnRewardedAdShown.Raise(RewardType::DoubleIncome);
    ASSERT_TRUE(Doubling());
    // Destroys only the bonus's manager, in mid-bonus. The rewarded manager sits on another object
    // and would keep its flag set if the departing manager did not clear it.
    ty::Destroy(manager.GetObject());
    RunFrames(1);
    EXPECT_FALSE(Doubling()) << "the kept rewarded manager would double every gain for ever";
}

TEST_F(DoubleIncomeManagerTest, TheOfferShowsASecondAfterTheLevelLoads) {
    DoubleIncomeManager& manager = Make(90.0f);
    // Both objects are first put in the opposite of the expected state, so the final checks pass
    // only if LevelLoaded changed them.
    manager.doubleIncomeButton->SetActive(false);
    manager.DoubleIncomeTimerObject->SetActive(true);
    manager.LevelLoaded();
    // The two runs bracket the one-second delay: still hidden at 0.9, shown by 1.1.
    RunSeconds(0.9);
    EXPECT_FALSE(manager.doubleIncomeButton->IsActive());
    RunSeconds(0.2);
    EXPECT_TRUE(manager.doubleIncomeButton->IsActive());
    EXPECT_FALSE(manager.DoubleIncomeTimerObject->IsActive());
}

}  // namespace
