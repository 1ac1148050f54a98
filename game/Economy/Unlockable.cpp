/*
 * Handles the buying and levelling of one machine group, along with its prices, earnings, progress
 * bar and the switching on of further machines. Unlock and Upgrade test their conditions before
 * they change anything, then change the machines, take the money and work out the derived numbers
 * again. isUnlocked decides which of the two prices counts, and the first machine's level is the
 * one prices and the bar are based on.
 */
#include "game/Economy/Unlockable.h"

#include <algorithm>

namespace KestroGames {

int Unlockable::Level() const {
    return production.empty() ? 0 : production.front().level;
}

float Unlockable::MainEarnings() {
    return production.empty() ? 0.0f : production.front().GetEarnings(true);
}

bool Unlockable::ActionAffordable(float money) const {
    if (production.empty() || Level() == productionSettings.maxLevel)
        return false;
    return money >= (isUnlocked ? upgradePrice : unlockPrice);
}

// The machines are woken before prices and earnings are worked out from their levels.
void Unlockable::Setup() {
    productionType = productionSettings.productionType;
    for (Production& machine : production)
        machine.Wake();
    SetPrices();
    SetLevelAndSettings();
    for (Production& machine : production) {
        machine.productionType = productionSettings.productionType;
        machine.spawnTime = productionSettings.spawnTime;
    }
    SetProgressBar();
}

// Refreshes only the price now in force; the other keeps its last value.
void Unlockable::SetPrices() {
    if (!isUnlocked)
        unlockPrice = productionSettings.basePrice;
    else
        upgradePrice = productionSettings.GetPrice(Level());
}

void Unlockable::SetLevelAndSettings() {
    for (Production& machine : production) {
        machine.earnings = productionSettings.GetEarnings(machine.level);
        machine.Multiplier();
    }
    SetUpgradeMenu();
}

void Unlockable::SetUpgradeMenu() {
    SetPrices();
    if (!production.empty() && AtMaxLevel())
        maxLevelShown = true;
}

// Shows how far the group is towards its next machine, and switches that machine on when the level
// reaches a multiple of newMachineAfterLevel. With 25, level 30 gives 5 / 25 = 0.2, while level 50
// gives 0 and unlocks the first machine still locked.
void Unlockable::SetProgressBar() {
    const auto locked = std::find_if(production.begin(), production.end(),
                                     [](const Production& machine) { return !machine.isUnlocked; });
    if (locked == production.end()) {
        barFill = 1.0f;
        return;
    }
    const int every = productionSettings.newMachineAfterLevel;
    // Also keeps the remainder below from dividing by zero.
    if (every <= 0)
        return;
    const int past = Level() % every;
    barFill = static_cast<float>(past) / static_cast<float>(every);
    if (past == 0) {
        locked->Unlock();
        // The machine just unlocked was the last in the list, so the bar shows full instead of
        // starting again at 0.
        if (locked + 1 == production.end())
            barFill = 1.0f;
    }
}

bool Unlockable::Unlock(MoneyAccount& account) {
    if (isUnlocked || production.empty() || account.Money() < unlockPrice)
        return false;
    const float price = unlockPrice;
    isUnlocked = true;
    production.front().Unlock();
    const int every = productionSettings.newMachineAfterLevel;
    if (every > 0) {
        for (size_t i = 1; i < production.size(); ++i) {
            // Whole-number division: with an interval of 25, a machine at level 30 gives 1 and is
            // switched on, one at level 24 gives 0 and stays off.
            if (production[i].level / every >= 1)
                production[i].Unlock();
        }
    }
    SetPrices();
    SetLevelAndSettings();
    account.ChangeMoney(-price, true);
    return true;
}

bool Unlockable::Upgrade(MoneyAccount& account) {
    if (!isUnlocked || production.empty() || Level() == productionSettings.maxLevel ||
        account.Money() < upgradePrice)
        return false;
    // Kept before the levels rise, so the amount taken is the one compared with the account above.
    const float price = upgradePrice;
    for (Production& machine : production)
        machine.Upgrade();
    account.ChangeMoney(-price, true);
    // Has to follow the machines' upgrade, since the next price is looked up by the new level.
    SetPrices();
    SetLevelAndSettings();
    SetProgressBar();
    if (Level() == productionSettings.maxLevel)
        maxLevelShown = true;
    return true;
}

// The new multiplier replaces the old one: 2 followed by 3 leaves 3, not 6. Earnings are set from
// the level again before Multiplier() runs.
void Unlockable::UpgradeEarningsMultiplier(float multiplier) {
    for (Production& machine : production) {
        machine.earningsMultiplier = multiplier;
        machine.earnings = productionSettings.GetEarnings(machine.level);
        machine.Multiplier();
    }
    SetUpgradeMenu();
}

void Unlockable::UpgradeSpeed(float value) {
    for (Production& machine : production)
        machine.spawnTime = value;
    SetUpgradeMenu();
}

}  // namespace KestroGames
