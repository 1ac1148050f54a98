// The upgrade menu: its rows and their heights, the slide-out, the marker and the notice, when the open
// button shows, the buy action on the machines, a repeat tap, and purchases across a restart.
#include "game/Economy/UpgradeMenu.h"

#include <gtest/gtest.h>

#include "engine/core/SettingsStore.h"
#include "game/Economy/PlayerMoneyAccount.h"
#include "tests/game/Economy/UpgradeMenuFixture.h"

namespace KestroGames::testing {
namespace {

using T = UpgradeType;
using K = ProductionType;

// Prices rise down the list, so a wallet can be chosen that pays for the top row and no other.
const std::vector<OptionSpec> kThree = {
    {T::ProfitMultiplier, K::RedApples, 150.0f, 2.0f},
    {T::MoreSpeed, K::Corn, 3000.0f, 4.0f},
    {T::ProfitMultiplier, K::AmazonDelivery, 15000.0f, 3.0f},
};

class UpgradeMenuTest : public UpgradeMenuFixture {};

TEST_F(UpgradeMenuTest, TheContentShrinksByOneStepOnceABoughtRowHasSlidOut) {
    Build(kThree, 1e6f);
    RunFrames(1);
    ASSERT_EQ(menu->items.size(), 3u);
    // The height is one step more than the rows need: (3 + 1) * 100 = 400 with three rows, and 300
    // once two are left.
    EXPECT_FLOAT_EQ(ContentHeight(), 400.0f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Row(i).GetPosition().y, kFirstRow.y - kDeltaY * float(i)) << i;

    // The reference turns false when the object is destroyed. It is needed because the bought row
    // leaves the item list at once and can't be reached by index any more.
    const ty::Ref<ty::SceneObject> bought = &Row(1).GetObject();
    const float startX = Row(1).GetPosition().x;
    Tap(1);
    RunSeconds(0.1);
    // Halfway: the bought row is on its way out to the left, the row under it on its way up.
    ASSERT_TRUE(bought);
    EXPECT_LT(bought->GetTransform().LocalPosition().x, startX - 100.0f);
    EXPECT_GT(bought->GetTransform().LocalPosition().x, startX - UpgradeMenu::kSlideDistance);
    // Position 1 now belongs to the former third row, which is travelling from -250 up to -150.
    const float rising = Row(1).GetPosition().y;
    EXPECT_GT(rising, kFirstRow.y - 2.0f * kDeltaY);
    EXPECT_LT(rising, kFirstRow.y - kDeltaY);
    EXPECT_FLOAT_EQ(ContentHeight(), 400.0f) << "the list keeps its height while the row slides";

    // Together with the 0.1 s above, this is long enough for the slide to end and the row to be
    // destroyed.
    RunSeconds(0.3);
    EXPECT_FALSE(bought) << "the slid-out row is gone";
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_FLOAT_EQ(ContentHeight(), 300.0f);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(Row(i).GetPosition().y, kFirstRow.y - kDeltaY * float(i)) << i;
        EXPECT_EQ(Row(i).GetTransform().LocalScale(), ty::Vec3(1.0f)) << i;
    }
}

TEST_F(UpgradeMenuTest, BuyingTheLastRowShowsTheNotice) {
    // Taps name positions at the moment of the tap. In the second case the lower row goes first,
    // and the remaining one is then at position 0.
    const struct {
        const char* name;
        std::vector<OptionSpec> options;
        std::vector<size_t> taps;  // row positions tapped in turn, each after the last slide-out
    } cases[] = {
        {"one entry", {kThree[0]}, {0}},
        {"two entries, the lower first", {kThree[0], kThree[1]}, {1, 0}},
        {"three entries, the top each time", kThree, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build(c.options, 1e6f);
        RunFrames(1);
        for (size_t tap : c.taps) {
            // Checked before each tap, so the notice can't have appeared while a row was still for
            // sale.
            EXPECT_FALSE(notice->IsActive());
            Tap(tap);
            RunSeconds(0.3);
        }
        EXPECT_TRUE(menu->items.empty());
        EXPECT_TRUE(notice->IsActive());
        EXPECT_FALSE(marker->IsActive());
    }
}

TEST_F(UpgradeMenuTest, EveryEntryAlreadyBoughtMakesNoRow) {
    // Purchases can come from two places: flags set on the menu itself, or the store that
    // remembers them between runs.
    const struct {
        const char* name;
        bool keep;
        bool configured;
    } cases[] = {
        {"bought in the configuration", false, true},
        {"bought before a restart", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (!c.configured) {
            // Uses the same settings and course level 0 as the Build below, so the menu's own
            // store finds these purchases.
            UpgradeStore store(ty::Settings(), 0);
            store.BoughtInOrder(kThree.size());
            for (size_t i = 0; i < kThree.size(); ++i)
                store.SaveBought(i);
        }
        Build(kThree, 1e6f, c.keep, 0, c.configured ? std::vector<bool>(3, true) : std::vector<bool>{});
        RunFrames(2);
        EXPECT_TRUE(menu->items.empty());
        EXPECT_TRUE(notice->IsActive());
        EXPECT_FALSE(marker->IsActive()) << "nothing to buy, however full the wallet";
        EXPECT_FLOAT_EQ(ContentHeight(), 0.0f) << "no row, so the list is never resized";
    }
}

TEST_F(UpgradeMenuTest, ARowIsPressableExactlyWhenTheWalletHoldsItsPrice) {
    const struct {
        float money;
        bool pressable;
    } cases[] = {{149.99f, false}, {150.0f, true}, {150.01f, true}, {0.0f, false}};
    // The limit is the exact price of 150: a cent less is refused, and the price itself is enough.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        Restart();
        // Starting from an empty wallet, the amount added is also the amount held.
        Build({kThree[0]}, 0.0f);
        RunFrames(1);
        // The wallet moves through its own event, as a coin or a purchase moves it.
        player->ChangeMoney(c.money, false);
        // No frame runs after the change, so the row and the marker must react to the money event
        // itself.
        EXPECT_EQ(Row(0).button->IsInteractable(), c.pressable);
        EXPECT_EQ(marker->IsActive(), c.pressable);
        EXPECT_EQ(Row(0).priceText->Text(), "$150");
    }
}

TEST_F(UpgradeMenuTest, EnableButtonBelowTheLevelChangesNothingOnAnyCourseLevel) {
    for (const int courseLevel : {0, 1, 2, 7}) {
        for (const int level : {0, 1}) {
            SCOPED_TRACE(::testing::Message()
                         << "course level " << courseLevel << ", machine level " << level);
            Restart();
            // The wallet covers every upgrade, so the machine level is the only thing that can
            // hold the button back.
            Build(kThree, 1e6f, false, courseLevel);
            RunFrames(1);
            ASSERT_FALSE(openButton->IsActive());
            menu->EnableButton(level);
            // Longer than the second within which the waiting routine would show the button, so a
            // routine started by mistake would be noticed.
            RunSeconds(3.0);
            EXPECT_FALSE(openButton->IsActive());
            EXPECT_FALSE(pointer->IsActive());
            EXPECT_FALSE(menu->isWaiting);
        }
    }
}

TEST_F(UpgradeMenuTest, TheFirstTwoCourseLevelsShowTheButtonOnlyOnceAnUpgradeIsAffordable) {
    // On course levels 0 and 1 the button waits for money; from level 2 on it appears as soon as
    // the machine reaches level 2.
    const struct {
        int courseLevel;
        bool waits;
    } cases[] = {{0, true}, {1, true}, {2, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.courseLevel);
        Restart();
        // Just enough for the apples and their second level; every upgrade is far off.
        Build(kThree, 6.0f, false, c.courseLevel);
        // Past the start-up check, which would show the button for a level reached before it.
        RunSeconds(2.0);
        ASSERT_FALSE(openButton->IsActive());
        // Wraps the player as a money account, so the unlock and the upgrade are paid from the
        // same wallet that the menu watches. Both together use up the 6.
        PlayerMoneyAccount wallet(player);
        ASSERT_TRUE(machines->Unlock(0, wallet));
        ASSERT_TRUE(machines->Upgrade(0, wallet)) << "the first machine reaches level 2";
        if (!c.waits) {
            // Expected without running a frame: on these levels the level up shows the button
            // directly, and without the highlight.
            EXPECT_TRUE(openButton->IsActive());
            EXPECT_FALSE(pointer->IsActive());
            continue;
        }
        RunSeconds(2.5);
        EXPECT_FALSE(openButton->IsActive()) << "nothing is affordable yet";
        // The wallet is empty by now, so 150 is exactly the price of the cheapest upgrade.
        player->ChangeMoney(150.0f, false);
        RunSeconds(1.0);
        EXPECT_TRUE(openButton->IsActive()) << "shown within a second of the first affordable upgrade";
        EXPECT_TRUE(pointer->IsActive()) << "with the highlight";
        // The routine ran once: a later level up starts nothing new.
        pointer->SetActive(false);
        // Level 3 would be high enough to start the routine, so a second run would bring back the
        // pointer hidden above.
        menu->EnableButton(3);
        RunSeconds(1.5);
        EXPECT_FALSE(pointer->IsActive());
    }
}

TEST_F(UpgradeMenuTest, TheButtonShowsAtStartOnlyWhenTheFirstMachineHasTheLevel) {
    const struct {
        int level;
        bool shown;
    } cases[] = {{1, false}, {2, true}, {9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Restart();
        // Course level 3 doesn't wait for money, so the button can appear although the wallet is
        // empty.
        Build(kThree, 0.0f, false, 3);
        // The level is written straight into the machine before the first frame, as if it had been
        // reached earlier. No upgrade takes place that could show the button instead of the
        // start-up check.
        machines->unlockables[0].production[0].level = c.level;
        RunFrames(1);
        EXPECT_EQ(openButton->IsActive(), c.shown);
        RunSeconds(2.0);
        EXPECT_EQ(openButton->IsActive(), c.shown) << "after the start-up check";
    }
}

TEST_F(UpgradeMenuTest, ADoubleTapOnARowChargesOnce) {
    const struct {
        const char* name;
        double between;  // seconds between the taps (0: the same frame)
        bool direct;     // the second "tap" reaches the buy action itself
    } cases[] = {
        {"both taps in one frame", 0.0, false},
        {"the second tap a frame later", 1.0 / 60.0, false},
        {"the second tap mid slide-out", 0.1, false},
        {"the buy action called twice", 0.05, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Enough for the row twice over, so a second charge would go through.
        Build(kThree, 400.0f);
        RunFrames(1);
        UpgradeMenuElement& row = Row(0);
        // Lets the test confirm that the row still exists at the second tap. Otherwise the click
        // would go to a destroyed object and prove nothing.
        const ty::Ref<UpgradeMenuElement> rowRef = &row;
        // The events file outlives a restart: count only this case's reports.
        const auto reportsSoFar = [this] {
            // Counts the reports of exactly this purchase, by upgrade type, machine kind and
            // price.
            int n = 0;
            for (const std::string& id : DesignIds())
                n += id == "ProfitMultiplierRedApples:150";
            return n;
        };
        const int before = reportsSoFar();
        Tap(0);
        // With 0 no frame runs at all, so both clicks fall into the same one.
        if (c.between > 0.0)
            RunSeconds(c.between);
        ASSERT_TRUE(rowRef);
        if (c.direct)
            menu->Buy(0, row);
        else
            row.button->Click();
        RunSeconds(0.4);
        // One charge leaves 400 - 150 = 250. A second one would have left 100.
        EXPECT_FLOAT_EQ(player->money, 250.0f);
        EXPECT_EQ(menu->items.size(), 2u) << "only the bought row left the list";
        EXPECT_FLOAT_EQ(ContentHeight(), 300.0f);
        EXPECT_FLOAT_EQ(machines->unlockables[0].production[0].earningsMultiplier, 2.0f);
        EXPECT_EQ(reportsSoFar() - before, 1);
    }
}

TEST_F(UpgradeMenuTest, TheBuyActionChangesTheMachinesOfItsKindOnly) {
    // Cycle times are absolute and earnings are factors. Before a purchase apples run every 5 s
    // and corn every 6 s, so the row with MoreSpeed 2.5 for corn expects 5 and 2.5, with both
    // factors at 1.
    const struct {
        OptionSpec option;
        const char* report;
        float applesEvery, cornEvery;
        float applesTimes, cornTimes;
    } cases[] = {
        {{T::ProfitMultiplier, K::RedApples, 150.0f, 3.0f}, "ProfitMultiplierRedApples:150", 5, 6, 3, 1},
        {{T::ProfitMultiplier, K::Corn, 1500.0f, 2.0f}, "ProfitMultiplierCorn:1500", 5, 6, 1, 2},
        {{T::MoreSpeed, K::Corn, 3000.0f, 2.5f}, "MoreSpeedCorn:3000", 5, 2.5f, 1, 1},
        {{T::MoreSpeed, K::RedApples, 400.0f, 3.5f}, "MoreSpeedRedApples:400", 3.5f, 6, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        Restart();
        Build({c.option}, 1e6f);
        RunFrames(1);
        // Earnings are read before the purchase, so the checks compare against what this course
        // really earned and not a fixed number.
        const float apples = machines->EarningsForType(K::RedApples);
        const float corn = machines->EarningsForType(K::Corn);
        Tap(0);
        RunSeconds(0.3);
        EXPECT_FLOAT_EQ(player->money, 1e6f - c.option.price);
        EXPECT_FLOAT_EQ(machines->EarningsForType(K::RedApples), apples * c.applesTimes);
        EXPECT_FLOAT_EQ(machines->EarningsForType(K::Corn), corn * c.cornTimes);
        for (const Production& m : machines->unlockables[0].production)
            EXPECT_FLOAT_EQ(m.spawnTime, c.applesEvery);
        for (const Production& m : machines->unlockables[1].production)
            EXPECT_FLOAT_EQ(m.spawnTime, c.cornEvery);
        // The parcels are the target of none of the cases and must keep their 8 s.
        EXPECT_FLOAT_EQ(machines->unlockables[2].production[0].spawnTime, 8.0f);
        const std::vector<std::string> ids = DesignIds();
        // The report joins type, kind and price into one id, and the price is written without
        // decimals.
        EXPECT_NE(std::find(ids.begin(), ids.end(), c.report), ids.end());
    }
}

TEST_F(UpgradeMenuTest, ARestartKeepsEveryBoughtUpgradeInTheOrderBought) {
    // Two speed-ups of the apples: the one bought last is the one that holds.
    const std::vector<OptionSpec> options = {
        {T::MoreSpeed, K::RedApples, 100.0f, 4.0f},
        {T::ProfitMultiplier, K::Corn, 200.0f, 2.0f},
        {T::MoreSpeed, K::RedApples, 300.0f, 3.0f},
        {T::ProfitMultiplier, K::AmazonDelivery, 400.0f, 5.0f},
    };
    Build(options, 1e6f, true, 2);
    RunFrames(1);
    // This takes the entry at catalogue index 2. Entries 0, 1 and 3 are left, so the next tap on
    // position 0 buys entry 0 and the one after it buys entry 1.
    Tap(2);  // apples every 3 s
    RunSeconds(0.3);
    Tap(0);  // then apples every 4 s
    RunSeconds(0.3);
    Tap(0);  // corn twice as much
    RunSeconds(0.3);
    ASSERT_EQ(menu->items.size(), 1u);
    Restart();

    // Purchases belong to a course level. On level 2 the one unbought row is left and apples run
    // every 4 s; replaying in catalogue order would end at 3 s instead. Level 3 knows of no
    // purchase, so it has all four rows and the starting values.
    const struct {
        const char* name;
        int courseLevel;
        size_t rows;
        float applesEvery;
        float cornTimes;
    } cases[] = {
        {"the same course level", 2, 1, 4.0f, 2.0f},
        {"another course level", 3, 4, 5.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wallet is empty, so the changed machines can only come from the restored purchases.
        Build(options, 0.0f, true, c.courseLevel);
        RunFrames(1);
        EXPECT_EQ(menu->items.size(), c.rows);
        for (const Production& m : machines->unlockables[0].production)
            EXPECT_FLOAT_EQ(m.spawnTime, c.applesEvery);
        for (Production& m : machines->unlockables[1].production)
            EXPECT_FLOAT_EQ(m.Multiplier(), c.cornTimes);
        // The parcel upgrade was never bought, so its multiplier counts as 1 on both course
        // levels.
        EXPECT_FLOAT_EQ(machines->unlockables[2].production[0].Multiplier(), 1.0f);
        // Ends this case's course before the next one is built. The stored purchases survive it,
        // as the first Restart above already requires.
        Restart();
    }
}

}  // namespace
}  // namespace KestroGames::testing
