/*
 * Keeps one machine's level and earnings, and reports each upgrade to listeners and analytics.
 */
#include "game/Economy/Production.h"

#include "game/Services/Analytics/KestroAnalytics.h"

namespace KestroGames {

void Production::Wake() {
    if (level == 0)
        level = 1;
}

int Production::Upgrade() {
    ++level;
    OnProductionUpgrade.Raise(level);
    Analytics::KestroAnalytics::UpgradeEvent(ProductionTypeSettings::NameOf(productionType), float(level));
    return level;
}

float Production::Multiplier() {
    // Negated so that NaN, which fails every comparison, also becomes 1.
    if (!(earningsMultiplier >= 1.0f))
        earningsMultiplier = 1.0f;
    return earningsMultiplier;
}

float Production::GetEarnings(bool addMultiplier) {
    const float multiplier = Multiplier();
    return addMultiplier ? earnings * multiplier : earnings;
}

void Production::SetEarnings(float e, bool addMultiplier) {
    const float multiplier = Multiplier();
    // With multiplier 2, SetEarnings(10, true) stores 20, which GetEarnings(false) returns
    // unchanged.
    earnings = addMultiplier ? multiplier * e : e;
}

}  // namespace KestroGames
