// What the autoplay expects a purchase to bring: a group's unlock switches on the machines its level has
// earned, a level adds the earnings step of every working machine (and the machine that level switches
// on), the last level offers nothing, and an upgrade row brings only what its kind's working machines
// gain from it.
#include "game/Autoplay/Payback.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/Economy/MoneyAccount.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/ScriptableUpgradeOption.h"
#include "game/Economy/Unlockable.h"

namespace {

using KestroGames::Production;
using KestroGames::ProductionManager;
using KestroGames::ProductionType;
using KestroGames::ScriptableUpgradeOption;
using KestroGames::Unlockable;
using KestroGames::UpgradeType;
using KestroGames::Autoplay::NextMachinePurchase;
using KestroGames::Autoplay::Purchase;
using KestroGames::Autoplay::UpgradePurchase;

// Apples as the first course has them: 5 + 1.1 a level every 5 s, one more machine every 5 levels.
Unlockable Apples(int level, int machinesOn, bool bought, float multiplier = 1.0f) {
    Unlockable group;
    group.productionSettings.productionType = ProductionType::RedApples;
    group.productionSettings.basePrice = 3.0f;
    group.productionSettings.baseEarnings = 5.0f;
    group.productionSettings.earningsMultiplier = 1.1f;
    group.productionSettings.spawnTime = 5.0f;
    group.productionSettings.newMachineAfterLevel = 5;
    group.productionSettings.maxLevel = 100;
    group.production.resize(3);
    for (size_t i = 0; i < group.production.size(); ++i) {
        Production& machine = group.production[i];
        machine.level = level;
        machine.spawnTime = 5.0f;
        machine.productionType = ProductionType::RedApples;
        machine.earnings = group.productionSettings.GetEarnings(level);
        machine.earningsMultiplier = multiplier;
        machine.isUnlocked = bought && int(i) < machinesOn;
    }
    group.isUnlocked = bought;
    group.SetPrices();
    return group;
}

class Purse : public KestroGames::MoneyAccount {
  public:
    float money = 1e6f;
    float Money() const override { return money; }
    void ChangeMoney(float amount, bool) override { money += amount; }
};

// What the group's working machines pay a second, as the machines pay it.
float Income(Unlockable& group) {
    float perSecond = 0.0f;
    for (Production& machine : group.production) {
        if (machine.isUnlocked)
            perSecond += machine.GetEarnings(true) / machine.spawnTime;
    }
    return perSecond;
}

TEST(PaybackTest, AMachineGroupsNextPurchaseBringsWhatBuyingItReallyAdds) {
    struct Case {
        const char* name;
        Unlockable group;
        float price;
        float gainPerSecond;
    };
    const Case cases[] = {
        // Earnings at level 1 are round(6.1) = 6 a cycle: 1.2 a second.
        {"unlocking a new group starts its main machine", Apples(1, 0, false), 3.0f, 6.0f / 5.0f},
        // Level 5 earns 10.5 -> 10 (ties to even) on every machine, all of which that level has earned.
        {"unlocking a group whose level earned its machines", Apples(5, 0, false), 3.0f, 3.0f * 10.0f / 5.0f},
        // Level 2 -> 3: 7.2 -> 7 to 8.3 -> 8 on one machine.
        {"a level on one machine", Apples(2, 1, true), 3.0f * std::pow(1.07f, 2.0f), 1.0f / 5.0f},
        {"a bought multiplier counts on the step", Apples(2, 1, true, 2.0f), 3.0f * std::pow(1.07f, 2.0f),
         2.0f / 5.0f},
        // Level 4 -> 5: 9 -> 10 on the working machine, and the second machine starts at 10.
        {"the level that switches a machine on", Apples(4, 1, true), 3.0f * std::pow(1.07f, 4.0f),
         (1.0f + 10.0f) / 5.0f},
        {"the last level offers nothing", Apples(100, 3, true), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unlockable group = c.group;
        const Purchase purchase = NextMachinePurchase(group);
        EXPECT_NEAR(purchase.price, std::round(c.price), 1e-3f);
        EXPECT_NEAR(purchase.gainPerSecond, c.gainPerSecond, 1e-4f);

        Purse purse;
        const float before = Income(group);
        const bool bought = group.isUnlocked ? group.Upgrade(purse) : group.Unlock(purse);
        EXPECT_EQ(bought, purchase.price > 0.0f);
        EXPECT_NEAR(1e6f - purse.money, purchase.price, 0.1f) << "the price the purchase takes";
        EXPECT_NEAR(Income(group) - before, purchase.gainPerSecond, 1e-4f) << "what the machines pay more";
    }
}

TEST(PaybackTest, AnUpgradeRowBringsOnlyWhatTheWorkingMachinesOfItsKindGain) {
    ProductionManager machines;
    machines.unlockables.push_back(Apples(10, 2, true));
    Unlockable lockedCorn = Apples(1, 0, false);
    lockedCorn.productionSettings.productionType = ProductionType::Corn;
    for (Production& machine : lockedCorn.production)
        machine.productionType = ProductionType::Corn;
    machines.unlockables.push_back(lockedCorn);
    // Level 10 earns 16 a cycle on each of the two working apple machines.
    const float applesPerSecond = 2.0f * 16.0f / 5.0f;

    struct Case {
        const char* name;
        UpgradeType type;
        ProductionType kind;
        float multiplier, cycle;
        float gainPerSecond;
    };
    const Case cases[] = {
        {"doubled apples", UpgradeType::ProfitMultiplier, ProductionType::RedApples, 2.0f, 0.0f,
         applesPerSecond},
        {"tripled apples", UpgradeType::ProfitMultiplier, ProductionType::RedApples, 3.0f, 0.0f,
         2.0f * applesPerSecond},
        {"apples every 4 s", UpgradeType::MoreSpeed, ProductionType::RedApples, 0.0f, 4.0f,
         2.0f * 16.0f / 4.0f - applesPerSecond},
        {"a slower cycle brings nothing", UpgradeType::MoreSpeed, ProductionType::RedApples, 0.0f, 6.0f,
         0.0f},
        {"corn that nobody bought yet", UpgradeType::ProfitMultiplier, ProductionType::Corn, 2.0f, 0.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptableUpgradeOption option;
        option.type = c.type;
        option.productionType = c.kind;
        option.profitMultiplier = c.multiplier;
        option.newProductionSpeed = c.cycle;
        option.price = 150.0f;
        const Purchase purchase = UpgradePurchase(option, machines);
        EXPECT_FLOAT_EQ(purchase.price, 150.0f);
        EXPECT_NEAR(purchase.gainPerSecond, c.gainPerSecond, 1e-4f);
    }
}

TEST(PaybackTest, APurchaseThatBringsNothingNeverPaysBack) {
    struct Case {
        Purchase purchase;
        float within;
        bool pays;
    };
    const Case cases[] = {
        {{100.0f, 1.0f}, 100.0f, true},
        {{100.0f, 1.0f}, 99.0f, false},
        {{100.0f, 0.0f}, 1e30f, false},
        {{0.0f, 0.0f}, 1e30f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.purchase.PaysBackWithin(c.within), c.pays)
            << c.purchase.price << " / " << c.purchase.gainPerSecond;
}

}  // namespace
