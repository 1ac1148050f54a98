/*
 * Estimates how much money per second a purchase would add and pairs that with its price, so that
 * callers can compare payback times. The unlock or level-up of a group, a menu upgrade and the
 * running total all go through one formula, earnings times multiplier over cycle time, summed
 * machine by machine. The functions only read the economy objects and return plain values.
 */
#include "game/Autoplay/Payback.h"

#include <algorithm>
#include <limits>

#include "game/Economy/ProductionManager.h"
#include "game/Economy/ScriptableUpgradeOption.h"
#include "game/Economy/Unlockable.h"

namespace KestroGames::Autoplay {

namespace {

// A machine's multiplier as its readers see it: never bought counts as 1.
float Multiplier(const Production& machine) {
    return std::max(1.0f, machine.earningsMultiplier);
}

// Earnings of 30 with a multiplier of 2 on a 4 second cycle give 15 a second. A cycle of zero or
// less counts as no income, which keeps the division from producing infinity.
float IncomePerSecond(float earnings, float multiplier, float cycleSeconds) {
    return cycleSeconds > 0.0f ? earnings * multiplier / cycleSeconds : 0.0f;
}

}  // namespace

float Purchase::PaybackSeconds() const {
    // Written as a negated comparison so that NaN lands here too. Infinity then fails
    // PaysBackWithin for every finite limit.
    if (!(gainPerSecond > 0.0f))
        return std::numeric_limits<float>::infinity();
    return price / gainPerSecond;
}

Purchase NextMachinePurchase(const Unlockable& group) {
    Purchase purchase;
    if (group.production.empty())
        return purchase;
    const ProductionSettings& numbers = group.productionSettings;
    // Zero or less turns level-based switching off; both uses below test for that before they
    // divide by it.
    const int every = numbers.newMachineAfterLevel;
    if (!group.isUnlocked) {
        // Buying switches on the main machine and every other one whose level already earned it.
        purchase.price = group.unlockPrice;
        for (size_t i = 0; i < group.production.size(); ++i) {
            const Production& machine = group.production[i];
            // The first machine counts at whatever level it has. With a step of 10, another
            // machine at level 9 gives 0 and is left out, and one at level 10 gives 1 and counts.
            if (i == 0 || (every > 0 && machine.level / every >= 1))
                purchase.gainPerSecond += IncomePerSecond(numbers.GetEarnings(machine.level),
                                                          Multiplier(machine), machine.spawnTime);
        }
        return purchase;
    }
    if (group.AtMaxLevel())
        return purchase;
    purchase.price = group.upgradePrice;
    const int next = group.Level() + 1;
    // With a step of 10, going from level 9 to 10 switches a machine on, while going from 10 to 11
    // does not.
    bool switchesOneOn = every > 0 && next % every == 0;
    for (const Production& machine : group.production) {
        if (machine.isUnlocked) {
            // A running machine already earns its current level, so only the difference to the
            // next one is gain.
            const float more = numbers.GetEarnings(machine.level + 1) - numbers.GetEarnings(machine.level);
            purchase.gainPerSecond += IncomePerSecond(more, Multiplier(machine), machine.spawnTime);
        } else if (switchesOneOn) {
            // Every few levels the first machine still off starts working.
            purchase.gainPerSecond += IncomePerSecond(numbers.GetEarnings(machine.level + 1),
                                                      Multiplier(machine), machine.spawnTime);
            // One level-up starts one machine at most, so later machines that are still off add
            // nothing.
            switchesOneOn = false;
        }
    }
    return purchase;
}

float MachineIncomePerSecond(const ProductionManager& machines) {
    float perSecond = 0.0f;
    for (const Unlockable& group : machines.unlockables) {
        for (const Production& machine : group.production) {
            if (machine.isUnlocked)
                perSecond += IncomePerSecond(machine.earnings, Multiplier(machine), machine.spawnTime);
        }
    }
    return perSecond;
}

Purchase UpgradePurchase(const ScriptableUpgradeOption& option, const ProductionManager& machines) {
    Purchase purchase;
    purchase.price = option.price;
    for (const Unlockable& group : machines.unlockables) {
        if (group.productionSettings.productionType != option.productionType)
            continue;
        for (const Production& machine : group.production) {
            if (!machine.isUnlocked)
                continue;
            const float now = IncomePerSecond(machine.earnings, Multiplier(machine), machine.spawnTime);
            float after = now;
            // The option's multiplier replaces the machine's own instead of stacking: from 2 to 3,
            // a machine gains one more times its earnings, not three. In the other branch the new
            // speed stands in for the cycle time, so smaller is faster.
            if (option.type == UpgradeType::ProfitMultiplier)
                after = IncomePerSecond(machine.earnings, std::max(1.0f, option.profitMultiplier),
                                        machine.spawnTime);
            else
                after = IncomePerSecond(machine.earnings, Multiplier(machine), option.newProductionSpeed);
            // Clamped per machine, so one that already does better than the option adds 0 instead
            // of eating into the gain of the others.
            purchase.gainPerSecond += std::max(0.0f, after - now);
        }
    }
    return purchase;
}

}  // namespace KestroGames::Autoplay
