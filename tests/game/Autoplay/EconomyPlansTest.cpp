// The autoplay's economy, played through the real game from its start scene with only the economy plans:
// it answers the consent form and reaches the first course; with money in the wallet (given by the test)
// it buys and raises a machine group through its in-world panel, buys upgrade rows, takes the
// double-income offer and watches its video to the reward, and moves on to the next course and keeps
// playing there. Every press goes through the finger onto the widgets a player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/PlayerNotices.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/services/LocalConsentPlatform.h"
#include "engine/services/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/Autoplay/AutoplayBot.h"
#include "game/Autoplay/DoubleIncomePlan.h"
#include "game/Autoplay/MachinePlan.h"
#include "game/Autoplay/NextCoursePlan.h"
#include "game/Autoplay/PanelPlan.h"
#include "game/Autoplay/UpgradePlan.h"
#include "game/Autoplay/WidgetPress.h"
#include "game/Economy/DoubleIncomeManager.h"
#include "game/Economy/MachineGroup.h"
#include "game/Economy/MachineYard.h"
#include "game/Economy/MapDragController.h"
#include "game/Economy/PlayerMoneyAccount.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/UpgradeMenu.h"
#include "game/SaveLoad/Player.h"
#include "game/Services/Ads/RewardedManager.h"
#include "game/Services/PrivacyManager.h"
#include "game/Template/LevelManager.h"
#include "game/Template/SceneLoader.h"
#include "support/EngineTest.h"

namespace {

using namespace KestroGames::Autoplay;
using KestroGames::MachineGroup;
using KestroGames::Player;
using KestroGames::ProductionManager;

class EconomyPlansTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        PrivacyManager::EU_user = false;
        content::RegisterScenes();
    }

    // The game from its first frame, with the bot started on the start scene.
    void StartGame() {
        GetEngine().GetScenes().LoadNow(0);
        RunFrames(1);
        AutoplayBot& made = ty::SceneObject::Create("Autoplay").Add<AutoplayBot>();
        made.Seed(11);
        bot = &made;
        bot->AddPlan(panels = std::make_shared<PanelPlan>());
        bot->AddPlan(nextCourse = std::make_shared<NextCoursePlan>());
        bot->AddPlan(machines = std::make_shared<MachinePlan>());
        bot->AddPlan(upgrades = std::make_shared<UpgradePlan>());
        bot->AddPlan(doubleIncome = std::make_shared<DoubleIncomePlan>());
    }

    // Frames until `done` holds, at most `seconds` of frames (game time may stand still meanwhile).
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const int frames = int(seconds * 60.0);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame % 10 == 0 && done())
                return true;
            RunFrames(1);
        }
        return done();
    }

    int ActiveScene() { return GetEngine().GetScenes().ActiveIndex(); }
    bool CourseRevealed(int course) {
        return ActiveScene() == 1 + course && SceneLoader::Instance && SceneLoader::Instance->IsRevealed();
    }
    void ReachFirstCourse() {
        StartGame();
        ASSERT_TRUE(RunUntil([this] { return CourseRevealed(0) && !ConsentShown(); }, 30.0))
            << "the bot reaches the first course";
    }
    static bool ConsentShown() {
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Name() == "Consent panel" && !o->IsDestroyed() && o->IsActiveInTree())
                return true;
        }
        return false;
    }

    static Player& Wallet() { return *Player::Instance; }
    // The test's own set-up: the wallet brought to `money` as a payment would.
    static void Fund(float money) { Wallet().ChangeMoney(money - Wallet().money, false); }
    static MachineGroup& Group(size_t index) {
        return *ProductionManager::Instance->GetObject().Get<KestroGames::MachineYard>()->groups.at(index);
    }

    AutoplayBot* bot = nullptr;
    std::shared_ptr<PanelPlan> panels;
    std::shared_ptr<NextCoursePlan> nextCourse;
    std::shared_ptr<MachinePlan> machines;
    std::shared_ptr<UpgradePlan> upgrades;
    std::shared_ptr<DoubleIncomePlan> doubleIncome;
};

TEST_F(EconomyPlansTest, FromAFreshDataFolderItAcceptsTheConsentAndReachesTheFirstCourse) {
    ReachFirstCourse();
    auto& consent = static_cast<ty::LocalConsentPlatform&>(*ty::FindService<ty::ConsentPlatform>());
    EXPECT_EQ(consent.FormsShown(), 1);
    EXPECT_EQ(consent.StoredAnswer(), std::optional<bool>(true)) << "accepted, as a player who plays on";
    EXPECT_GE(panels->answered, 1);
}

TEST_F(EconomyPlansTest, WithMoneyItUnlocksAMachineGroupRaisesItAndLeavesTheCameraFollowing) {
    ReachFirstCourse();
    Fund(40.0f);
    ASSERT_TRUE(RunUntil([] { return Group(0).Group()->isUnlocked && Group(0).Group()->Level() >= 3; }, 90.0))
        << "the first group bought and raised";
    EXPECT_GE(machines->purchases, 3);
    // Once nothing more is worth buying, the panel is closed and the camera follows the figure again.
    ASSERT_TRUE(RunUntil(
        [] {
            return MapDragController::Instance->followRagdoll() &&
                   !Group(0).productionUpgradeMenu->upgradeUI->GetObject().IsActiveInTree();
        },
        60.0));
}

TEST_F(EconomyPlansTest, WithMoneyItBuysUpgradeRowsCheapestFirstAndClosesTheMenu) {
    ReachFirstCourse();
    KestroGames::UpgradeMenu& menu = *ty::FindFirst<KestroGames::UpgradeMenu>(true);
    Fund(400.0f);
    auto boughtRows = [&menu] {
        int rows = 0;
        for (bool sold : menu.upgraded)
            rows += sold ? 1 : 0;
        return rows;
    };
    ASSERT_TRUE(RunUntil([&] { return boughtRows() >= 1; }, 120.0)) << "a row bought through the menu";
    EXPECT_EQ(upgrades->bought, boughtRows());
    // The cheapest rows of the first course double the apples' and the corn's earnings.
    const auto cheapest = std::min_element(menu.upgrades.begin(), menu.upgrades.end(),
                                           [](const auto& a, const auto& b) { return a.price < b.price; });
    EXPECT_TRUE(menu.upgraded[size_t(cheapest - menu.upgrades.begin())]) << cheapest->title;
    ASSERT_TRUE(RunUntil([&menu] { return !menu.menu->IsActiveInTree(); }, 30.0)) << "and the menu closed";
}

TEST_F(EconomyPlansTest, ItTakesTheDoubleIncomeOfferAndWatchesTheVideoToItsReward) {
    ReachFirstCourse();
    auto* offer = ty::FindFirst<KestroGames::DoubleIncomeManager>(true);
    ASSERT_NE(offer, nullptr);
    auto doubled = [] { return RewardedManager::Instance && RewardedManager::Instance->EarnDoubleIncome; };
    ASSERT_TRUE(RunUntil([&] { return doubled() && ty::Time::Scale() == 1.0f; }, 60.0))
        << "the offer taken, its video watched to the reward and closed";
    EXPECT_TRUE(offer->IsRunning());
    const int answeredBefore = panels->answered;
    EXPECT_GE(answeredBefore, 2) << "the consent form and the video's close control";

    // Income doubled for the offer's time, counted in game time: on until then, off at its end.
    const double started = ty::Time::NowPrecise();
    double ended = -1.0;
    // Frames enough for the bonus and for the interstitials that stop the game time meanwhile.
    const double limit = started + double(offer->doubleIncomeTime) + 5.0;
    for (int frame = 0;
         frame < 3 * 60 * int(limit - started) && ended < 0.0 && ty::Time::NowPrecise() < limit; ++frame) {
        RunFrames(1);
        if (!doubled())
            ended = ty::Time::NowPrecise();
    }
    ASSERT_GT(ended, 0.0);
    EXPECT_NEAR(ended - started, double(offer->doubleIncomeTime), 1.5);
}

TEST_F(EconomyPlansTest, GroupsWhoseLevelsPayBackSlowlyAreStillRaisedTowardsTheNextCourse) {
    ReachFirstCourse();
    // The test's own set-up: every group bought, the first at its top level; the next level of the
    // others pays back slower than the plan's payback rule allows, yet the way on asks for level 49.
    Fund(1e6f);
    ProductionManager& manager = *ProductionManager::Instance;
    for (size_t i = 0; i < manager.unlockables.size(); ++i)
        Group(i).Unlock();
    while (!Group(0).Group()->AtMaxLevel())
        Group(0).Upgrade();
    ASSERT_FALSE(NextMachinePurchase(*Group(1).Group()).PaysBackWithin(machines->paybackSeconds))
        << "the case needs a slow payer";
    Fund(5000.0f);
    EXPECT_TRUE(
        RunUntil([] { return Group(1).Group()->Level() >= 3 && Group(2).Group()->Level() >= 2; }, 120.0))
        << "levels " << Group(1).Group()->Level() << ", " << Group(2).Group()->Level();
}

TEST_F(EconomyPlansTest, WithTheMachinesReadyAndThePriceInTheWalletItMovesOnAndPlaysTheNextCourse) {
    ReachFirstCourse();
    // The test's own set-up: every group bought and raised to where the move asks, through the groups.
    Fund(1e6f);
    ProductionManager& manager = *ProductionManager::Instance;
    for (size_t i = 0; i < manager.unlockables.size(); ++i) {
        MachineGroup& group = Group(i);
        group.Unlock();
        while (group.Group()->Level() < 49)
            group.Upgrade();
    }
    const int price = ty::FindFirst<KestroGames::LevelManager>(true)->price;
    Fund(float(price) + 100.0f);
    ASSERT_TRUE(RunUntil([this] { return CourseRevealed(1); }, 60.0))
        << "the bot moved on to the next course";
    EXPECT_EQ(nextCourse->moves, 1);
    EXPECT_EQ(Wallet().GetLevel(), 1);

    // It keeps playing there: the new course's opening wallet buys its first group.
    ASSERT_TRUE(RunUntil([] { return Group(0).Group()->isUnlocked; }, 60.0));
}

TEST_F(EconomyPlansTest, TheRatingPromptIsPutAwayWithNotNow) {
    ty::Settings().SetInt(content::kRatingPromptTestKey, 1);
    StartGame();
    ASSERT_TRUE(RunUntil([] { return ShownCanvas("Review prompt") != nullptr; }, 10.0))
        << "the prompt asked for";
    ASSERT_TRUE(RunUntil([] { return ShownCanvas("Review prompt") == nullptr; }, 10.0)) << "and put away";
    EXPECT_GE(panels->answered, 2) << "the consent form and the prompt";
}

TEST_F(EconomyPlansTest, AnInterstitialIsClosedAsSoonAsItsCloseControlShows) {
    ReachFirstCourse();
    auto closeShown = [] {
        ty::Canvas* panel = ShownCanvas("Interstitial panel");
        ty::Button* close = panel ? FindButton(panel->GetTransform(), "Close") : nullptr;
        return close && close->GetObject().IsActiveInTree();
    };
    ASSERT_TRUE(RunUntil(closeShown, 120.0)) << "the schedule shows an interstitial within its interval";
    int frames = 0;
    while (ShownCanvas("Interstitial panel") && frames < 600) {
        RunFrames(1);
        ++frames;
    }
    // Left alone it would close itself after five seconds (300 frames).
    EXPECT_LT(frames, 60) << "closed by the bot's finger while the game stood still";
    EXPECT_FLOAT_EQ(ty::Time::Scale(), 1.0f);
}

}  // namespace
