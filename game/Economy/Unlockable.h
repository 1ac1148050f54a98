// Unlockable: one group of production machines — bought once, then upgraded level by level; every
// newMachineAfterLevel levels one more of its machines switches on.
//
// Machine 0 is the main machine: its level stands for the group. The group keeps what its panels show
// (prices, progress bar, maximum state) so the in-world menu only draws it. Machines are added before
// Setup(), never during play. Standard library only.
#pragma once

#include <vector>

#include "game/Economy/MoneyAccount.h"
#include "game/Economy/Production.h"
#include "game/Economy/ProductionSettings.h"

namespace KestroGames {

class Unlockable {
  public:
    ProductionSettings productionSettings;
    std::vector<Production> production;
    bool isUnlocked = false;
    bool visible = false;  // the group's scene object is shown
    ProductionType productionType = ProductionType::None;

    // What the panels show.
    float unlockPrice = 0.0f;
    float upgradePrice = 0.0f;
    float barFill = 0.0f;
    bool maxLevelShown = false;

    // Wakes every machine and copies the settings' kind and cycle time into the group and its machines.
    void Setup();
    void SetPrices();
    // Every machine's earnings from its level; then the upgrade panel.
    void SetLevelAndSettings();
    void SetProgressBar();
    // Buys the group when the account holds the unlock price; false (nothing taken) otherwise.
    bool Unlock(MoneyAccount& account);
    // One level up for every machine when the account holds the price and the last level is not
    // reached; false (nothing taken) otherwise.
    bool Upgrade(MoneyAccount& account);
    void UpgradeEarningsMultiplier(float multiplier);
    void UpgradeSpeed(float value);

    // Whether the panel's action (buy while locked, upgrade once bought) can be paid from `money`; never
    // at the last level. Drives the marker and the button.
    bool ActionAffordable(float money) const;

    // The level of the main machine (0 for a group without machines).
    int Level() const;
    bool AtMaxLevel() const { return Level() >= productionSettings.maxLevel; }
    // The main machine's earnings per cycle with its multiplier.
    float MainEarnings();

  private:
    void SetUpgradeMenu();
};

}  // namespace KestroGames
