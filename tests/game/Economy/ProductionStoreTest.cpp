/*
 * Checks that unlocks and levels of machine groups survive a restart through ProductionStore,
 * separately for each course level, and that stored levels out of range are refused. Each test
 * builds a fresh ProductionManager on a store over the engine's settings, so what it shows after
 * SetUp has come from those settings or from the defaults.
 */
#include "game/Economy/ProductionStore.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SettingsStore.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

// An account in memory with enough money for every purchase here. The amount is added as it comes,
// so a payment has to arrive as a negative number.
class Purse : public MoneyAccount {
  public:
    float Money() const override { return money_; }
    void ChangeMoney(float amount, bool) override { money_ += amount; }

  private:
    float money_ = 1e6f;
};

class ProductionStoreTest : public ty::testing::EngineTest {
  protected:
    // Two groups of three machines, another machine every 2 levels, the course's groups set up from the
    // store as a course scene does.
    void Build(ProductionManager& manager, ProductionStore& store) {
        for (int g = 0; g < 2; ++g) {
            Unlockable group;
            group.productionSettings.newMachineAfterLevel = 2;
            group.productionSettings.maxLevel = 20;
            group.production.resize(3);
            manager.unlockables.push_back(group);
        }
        // The store has to be attached before SetUp, which restores the saved state from it.
        manager.store = &store;
        manager.SetUp();
    }
};

TEST_F(ProductionStoreTest, ARestartKeepsWhatThePlayerPaidForPerCourseLevel) {
    {
        // The inner block destroys this manager and store before the restart, so nothing can carry
        // over in memory.
        ProductionManager manager;
        ProductionStore store(ty::Settings(), 3);
        Build(manager, store);
        Purse purse;
        ASSERT_TRUE(manager.Unlock(0, purse));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(manager.Upgrade(0, purse));
        ASSERT_EQ(manager.unlockables[0].Level(), 4);
    }
    Restart();
    struct Case {
        const char* name;
        int course;
        bool unlocked;
        int level;
        int machinesOn;
    };
    // Level 1 plus three upgrades is 4. The unlock turns on one machine and levels 2 and 4 one
    // more each, so 3 are on.
    const Case cases[] = {
        {"the same course level", 3, true, 4, 3},
        {"another course level", 4, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductionManager manager;
        ProductionStore store(ty::Settings(), c.course);
        Build(manager, store);
        const Unlockable& group = manager.unlockables[0];
        EXPECT_EQ(group.isUnlocked, c.unlocked);
        EXPECT_EQ(group.Level(), c.level);
        int on = 0;
        for (const Production& machine : group.production)
            on += machine.isUnlocked ? 1 : 0;
        EXPECT_EQ(on, c.machinesOn);
        EXPECT_FALSE(manager.unlockables[1].isUnlocked);
        EXPECT_EQ(manager.unlockables[1].Level(), 1);
    }
}

TEST_F(ProductionStoreTest, AStoredLevelOutsideTheGroupsRangeIsRefused) {
    struct Case {
        int stored;
        int expected;
    };
    // With a maxLevel of 20, 21 is just outside. It falls back to 1 and is not cut to 20.
    const Case cases[] = {{-5, 1}, {21, 1}, {7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Otherwise a warning from an earlier row would count for this one.
        log_->Clear();
        // Written past the store, so the key must match the one it reads; the row with 7 proves
        // that it does.
        ty::Settings().SetInt("production_v1_1_0_0_level", c.stored);
        ProductionManager manager;
        ProductionStore store(ty::Settings(), 1);
        Build(manager, store);
        EXPECT_EQ(manager.unlockables[0].Level(), c.expected);
        EXPECT_EQ(log_->ContainsAt(ty::LogLevel::Warning, "is outside"), c.stored != c.expected);
    }
}

}  // namespace
}  // namespace KestroGames
