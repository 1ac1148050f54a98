/*
 * Checks the economy rules of machine groups: when machines switch on, what unlocks and upgrades
 * cost, what a kind earns, and how order slots close their gaps. The tests build groups through
 * one helper and pay from an in-memory purse, so no scene or engine is needed. Single groups are
 * driven directly, while the manager tests push groups into a manager and call SetProductions
 * before asking it for earnings or visibility. A group has to be unlocked before an upgrade can
 * succeed, and a refused purchase must leave both the level and the money as they were.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/Economy/ProductionManager.h"
#include "game/Economy/ProductionOrderSlots.h"

namespace KestroGames {
namespace {

// A money account without a player behind it. Amounts are signed, so a charge of 3 arrives as -3,
// and the flag of ChangeMoney is ignored.
class Purse : public MoneyAccount {
  public:
    explicit Purse(float money) : money_(money) {}
    float Money() const override { return money_; }
    void ChangeMoney(float amount, bool) override { money_ += amount; }

  private:
    float money_;
};

// A group of `machines` machines at level 1, every `every` levels another one, last level `maxLevel`.
Unlockable Group(int machines, int every, int maxLevel, ProductionType type = ProductionType::Corn) {
    // Setup comes last because it works on the settings and the machine list filled in above it.
    // Prices and earnings keep their defaults, which the tests below rely on: 3 to unlock, 3 for
    // the first upgrade, 6 earned at level 1.
    Unlockable group;
    group.productionSettings.productionType = type;
    group.productionSettings.newMachineAfterLevel = every;
    group.productionSettings.maxLevel = maxLevel;
    group.production.resize(static_cast<size_t>(machines));
    group.Setup();
    return group;
}

std::vector<bool> MachinesOn(const Unlockable& group) {
    std::vector<bool> on;
    for (const Production& machine : group.production)
        on.push_back(machine.isUnlocked);
    return on;
}

TEST(ProductionTest, MachinesSwitchOnEveryFewLevelsAndTheBarFillsAfterTheLast) {
    Unlockable group = Group(3, 5, 50);
    // Far more than the upgrades cost, so a failed Upgrade here can't be a matter of money.
    Purse purse(1e6f);
    ASSERT_TRUE(group.Unlock(purse));
    struct Case {
        int level;
        std::vector<bool> on;
        float bar;
    };
    // With a step of 5 the bar is the progress to the next machine: level 4 gives 4/5 = 0.8, level
    // 5 switches the second machine on and starts again at 0. At level 10 the third and last
    // machine is on, and the bar stays full from there.
    const Case cases[] = {
        {2, {true, false, false}, 0.4f}, {4, {true, false, false}, 0.8f}, {5, {true, true, false}, 0.0f},
        {9, {true, true, false}, 0.8f},  {10, {true, true, true}, 1.0f},  {11, {true, true, true}, 1.0f},
        {13, {true, true, true}, 1.0f},
    };
    // One group runs through all the cases, so the levels in the table must ascend: the loop below
    // can raise a level but not lower it.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        while (group.Level() < c.level)
            ASSERT_TRUE(group.Upgrade(purse));
        EXPECT_EQ(MachinesOn(group), c.on);
        EXPECT_FLOAT_EQ(group.barFill, c.bar);
    }
}

TEST(ProductionTest, NoFurtherMachineWithoutALevelStepAndTheBarStaysPut) {
    // A step of 0 means that levels bring no machines. Twelve upgrades take the group to level 13,
    // past two steps of the test above, and still one machine runs.
    Unlockable group = Group(3, 0, 50);
    Purse purse(1e6f);
    ASSERT_TRUE(group.Unlock(purse));
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(group.Upgrade(purse));
    EXPECT_EQ(MachinesOn(group), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(group.barFill, 0.0f);
}

TEST(ProductionTest, PricesAreChargedAndRefusedWhenTheyCannotBe) {
    struct Case {
        const char* name;
        int maxLevel;
        float money;
        bool unlockFirst;
        bool expectUpgrade;
    };
    const Case cases[] = {
        {"affordable upgrade", 10, 100, true, true},
        {"at the last level", 1, 100, true, false},
        {"not enough money", 10, 3, true, false},
        {"group still locked", 10, 100, false, false},
    };
    // The unlock costs 3 as well. With 100 the upgrade takes the purse from 97 to 94; with 3 the
    // unlock empties it, so the upgrade is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unlockable group = Group(1, 0, c.maxLevel);
        Purse purse(c.money);
        if (c.unlockFirst) {
            ASSERT_TRUE(group.Unlock(purse));
        }
        const float before = purse.Money();
        EXPECT_EQ(group.Upgrade(purse), c.expectUpgrade);
        // A locked group also reports level 1, so the same expectation covers every refusal.
        EXPECT_EQ(group.Level(), c.expectUpgrade ? 2 : 1);
        EXPECT_EQ(purse.Money(), c.expectUpgrade ? before - 3 : before);
    }
    Unlockable poor = Group(1, 0, 10);
    Purse empty(2.0f);
    EXPECT_FALSE(poor.Unlock(empty));
    EXPECT_FALSE(poor.isUnlocked);
    EXPECT_EQ(empty.Money(), 2.0f);
}

TEST(ProductionTest, TheActionIsAffordableExactlyWhenTheMoneyCoversItsPrice) {
    struct Case {
        const char* name;
        bool unlocked;
        int maxLevel;
        float money;
        bool expected;
    };
    // Both the unlock price (basePrice) and the upgrade price at level 1 are 3.
    const Case cases[] = {
        {"locked, enough", false, 10, 3, true},
        {"locked, short", false, 10, 2.5f, false},
        {"bought, enough", true, 10, 3, true},
        {"bought, short", true, 10, 2, false},
        {"bought, at the last level", true, 1, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unlockable group = Group(1, 0, c.maxLevel);
        // This purse pays for the unlock alone. The amount under test is handed to
        // ActionAffordable directly.
        Purse purse(100);
        if (c.unlocked) {
            ASSERT_TRUE(group.Unlock(purse));
        }
        EXPECT_EQ(group.ActionAffordable(c.money), c.expected);
    }
}

TEST(ProductionTest, AnUnboughtMultiplierCountsAsOne) {
    struct Case {
        float multiplier;
        float expected;  // level 1 earnings 6 with the multiplier
    };
    // Zero and negative multipliers count as 1, so 0 and -2 both leave the 6 untouched, while 2
    // doubles it to 12.
    const Case cases[] = {{0.0f, 6.0f}, {-2.0f, 6.0f}, {1.0f, 6.0f}, {2.0f, 12.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        ProductionManager manager;
        manager.unlockables.push_back(Group(1, 0, 10, ProductionType::Wheat));
        manager.SetProductions();
        // The multiplier is first written straight into the machine and then set through the
        // manager; both ways must give the same earnings.
        manager.unlockables[0].production[0].earningsMultiplier = c.multiplier;
        EXPECT_EQ(manager.EarningsForType(ProductionType::Wheat), c.expected);
        manager.UpgradeProductionMultiplier(ProductionType::Wheat, c.multiplier);
        EXPECT_EQ(manager.EarningsForType(ProductionType::Wheat), c.expected);
        // With false the multiplier is left out, so the result is 6 even when the multiplier is 2.
        EXPECT_EQ(manager.unlockables[0].production[0].GetEarnings(false), 6.0f);
    }
}

TEST(ProductionTest, EarningsForAKindWithoutAGroupAreZero) {
    ProductionManager manager;
    manager.unlockables.push_back(Group(1, 0, 10, ProductionType::Corn));
    manager.SetProductions();
    EXPECT_EQ(manager.EarningsForType(ProductionType::Corn), 6.0f);
    EXPECT_EQ(manager.EarningsForType(ProductionType::Banana), 0.0f);
    // A manager with no groups at all answers 0 too.
    EXPECT_EQ(ProductionManager().EarningsForType(ProductionType::Corn), 0.0f);
}

TEST(ProductionTest, BuyingAGroupShowsEveryLaterGroup) {
    ProductionManager manager;
    for (int i = 0; i < 4; ++i)
        manager.unlockables.push_back(Group(2, 5, 10));
    manager.SetProductions();
    EXPECT_TRUE(manager.unlockables[0].visible);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(manager.unlockables[i].visible) << i;
    Purse purse(100);
    ASSERT_TRUE(manager.Unlock(0, purse));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(manager.unlockables[i].visible) << i;
    // Four groups of two machines each make 8 entries, whether or not their group has been bought.
    EXPECT_EQ(manager.currentProductions.size(), 8u);
    EXPECT_TRUE(manager.CanUnlock());
    // Buying group 0 switched its first machine on, so seven of the eight are left to unlock.
    for (int i = 0; i < 7; ++i)
        manager.UnlockNext();
    EXPECT_FALSE(manager.CanUnlock());
}

TEST(ProductionTest, EarnMoneyPaysIn) {
    Purse purse(10);
    ProductionManager::EarnMoney(purse, 5);
    EXPECT_EQ(purse.Money(), 15.0f);
}

TEST(ProductionTest, RearrangingClosesEachGapByOnePosition) {
    using T = ProductionType;
    struct Case {
        const char* name;
        std::array<T, 3> before;
        std::array<T, 3> after;
    };
    // One pass moves a kind up by one place at most. Corn behind two gaps therefore ends in the
    // middle, not at the front.
    const Case cases[] = {
        {"one gap", {T::None, T::None, T::Corn}, {T::None, T::Corn, T::None}},
        {"two in a row", {T::None, T::Corn, T::Wheat}, {T::Corn, T::Wheat, T::None}},
        {"no gap", {T::Corn, T::Wheat, T::None}, {T::Corn, T::Wheat, T::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<ProductionOrderSlot, 3> slots{};
        // Filled slots get their position plus one as the amount and are shown; empty ones get 0
        // and are hidden.
        for (size_t i = 0; i < 3; ++i)
            slots[i] = {c.before[i], c.before[i] == T::None ? 0 : int(i) + 1, c.before[i] != T::None};
        RearrangeOrderObjects(slots);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(slots[i].productionType, c.after[i]) << i;
            EXPECT_EQ(slots[i].shown, c.after[i] != T::None) << i;
        }
    }
    std::array<ProductionOrderSlot, 3> slots{{{T::Corn, 2, true}, {T::Wheat, 4, true}, {}}};
    // An amount of 0 empties the slot and closes the gap in the same call, so Wheat moves to the
    // front and brings its 4 along.
    UpdateAmount(slots, T::Corn, 0);
    EXPECT_EQ(slots[0].productionType, T::Wheat);
    EXPECT_EQ(slots[0].amount, 4);
    EXPECT_EQ(slots[1].productionType, T::None);
}

}  // namespace
}  // namespace KestroGames
