// ProductionSettings: the numbers of one machine group — its kind, unlock price, how price and earnings
// grow per level, the cycle time, how often another machine switches on and the last level.
//
// Prices grow geometrically, earnings linearly; both are rounded to a whole number with ties going to
// the even neighbour, computed in single precision so the figures on screen match the stored data.
#pragma once

#include "game/Economy/ProductionTypeSettings.h"

namespace KestroGames {

struct ProductionSettings {
    ProductionType productionType = ProductionType::None;
    float basePrice = 3.0f;           // unlock price and base of the upgrade price
    float priceMultiplier = 1.07f;    // upgrade price growth per level
    float baseEarnings = 5.0f;        // earnings at level 0
    float earningsMultiplier = 1.1f;  // earnings added per level
    float spawnTime = 5.0f;           // cycle seconds given to every machine at set-up
    float timeMultiplier = 0.0f;      // kept for the data; nothing reads it
    int newMachineAfterLevel = 0;     // one more machine every this many levels; 0 or less: never
    int maxLevel = 0;                 // last level of the group

    // basePrice × priceMultiplier^level, whole.
    float GetPrice(int level) const;
    // baseEarnings + earningsMultiplier × level, whole.
    float GetEarnings(int level) const;
};

// `value` rounded to a whole number, a tie going to the even neighbour (10.5 -> 10, 21.5 -> 22).
float RoundHalfToEven(float value);

}  // namespace KestroGames
