// Payback: what a purchase of the economy brings, in money per second of game time, worked out from the
// numbers a player reads on the panels (prices, earnings, cycle times, levels). The autoplay buys what
// brings the most per money spent, and nothing that would take longer than a few minutes to pay back.
#pragma once

namespace KestroGames {
class ProductionManager;
class Unlockable;
struct ScriptableUpgradeOption;
}  // namespace KestroGames

namespace KestroGames::Autoplay {

struct Purchase {
    float price = 0.0f;
    float gainPerSecond = 0.0f;  // income the purchase adds

    // Seconds of the added income the price costs; a purchase that adds nothing never pays back.
    float PaybackSeconds() const;
    bool PaysBackWithin(float seconds) const { return PaybackSeconds() <= seconds; }
};

// What the group's panel offers now: its unlock while it is for sale, else one level up. A price of 0
// and no gain when there is nothing to buy (the last level).
Purchase NextMachinePurchase(const Unlockable& group);

// What every working machine of the course pays a second now.
float MachineIncomePerSecond(const ProductionManager& machines);

// What a row of the upgrade menu brings to the machines of its kind that run now.
Purchase UpgradePurchase(const ScriptableUpgradeOption& option, const ProductionManager& machines);

}  // namespace KestroGames::Autoplay
