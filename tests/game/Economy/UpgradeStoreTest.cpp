// Keeping bought upgrades: the order of purchase per course level, and stored values that cannot be a
// purchase.
#include "game/Economy/UpgradeStore.h"

#include <gtest/gtest.h>

#include "engine/core/SettingsStore.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

class UpgradeStoreTest : public ty::testing::EngineTest {};

TEST_F(UpgradeStoreTest, GivesBackThePurchasesOfACourseLevelInTheOrderBought) {
    {
        // The first store lives in its own block, so it is gone before Restart() and the purchases
        // read back below can come only from the settings.
        UpgradeStore store(ty::Settings(), 1);
        EXPECT_TRUE(store.BoughtInOrder(5).empty());
        // The indices are out of numeric order on purpose: a store that returned catalogue order
        // would give 0, 3, 4 and fail below.
        for (size_t index : {3u, 0u, 4u})
            store.SaveBought(index);
    }
    Restart();
    UpgradeStore same(ty::Settings(), 1);
    EXPECT_EQ(same.BoughtInOrder(5), (std::vector<size_t>{3, 0, 4}));
    EXPECT_EQ(same.BoughtInOrder(4), (std::vector<size_t>{3, 0})) << "a shorter catalogue ignores the rest";
    same.SaveBought(1);
    EXPECT_EQ(same.BoughtInOrder(5), (std::vector<size_t>{3, 0, 4, 1})) << "a later purchase comes last";
    UpgradeStore other(ty::Settings(), 2);
    EXPECT_TRUE(other.BoughtInOrder(5).empty());
    other.SaveBought(2);
    EXPECT_EQ(other.BoughtInOrder(5), (std::vector<size_t>{2}));
}

TEST_F(UpgradeStoreTest, APurchaseKeptBeforeReadingStillComesAfterTheStoredOnes) {
    UpgradeStore first(ty::Settings(), 0);
    first.SaveBought(6);
    // This store saves without having read anything, so the place it gives index 2 must take the
    // stored purchase of 6 into account.
    UpgradeStore second(ty::Settings(), 0);
    second.SaveBought(2);
    EXPECT_EQ(second.BoughtInOrder(10), (std::vector<size_t>{6, 2}));
}

TEST_F(UpgradeStoreTest, AStoredPlaceBelowOneIsNotAPurchase) {
    for (const int place : {0, -3}) {
        SCOPED_TRACE(place);
        // Index 1 gets the invalid place and index 2 a valid 4, so the expected {2} also shows
        // that places need not start at 1.
        ty::Settings().SetInt("upgrades_v1_0_1_bought", place);
        ty::Settings().SetInt("upgrades_v1_0_2_bought", 4);
        UpgradeStore store(ty::Settings(), 0);
        // Drops the previous pass's messages, so the warning must come from this read.
        log_->Clear();
        EXPECT_EQ(store.BoughtInOrder(3), (std::vector<size_t>{2}));
        EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "below 1"));
    }
}

}  // namespace
}  // namespace KestroGames
