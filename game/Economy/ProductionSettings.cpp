#include "game/Economy/ProductionSettings.h"

#include <cmath>

namespace KestroGames {

float RoundHalfToEven(float value) {
    if (!std::isfinite(value))
        return value;
    const float down = std::floor(value);
    const float rest = value - down;
    if (rest < 0.5f)
        return down;
    if (rest > 0.5f)
        return down + 1.0f;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

float ProductionSettings::GetPrice(int level) const {
    const float growth = std::pow(priceMultiplier, static_cast<float>(level));
    const float price = basePrice * growth;
    return RoundHalfToEven(price);
}

float ProductionSettings::GetEarnings(int level) const {
    // The product is kept in its own float so it is rounded before the sum, as the figures expect.
    const float added = earningsMultiplier * static_cast<float>(level);
    const float earnings = baseEarnings + added;
    return RoundHalfToEven(earnings);
}

}  // namespace KestroGames
