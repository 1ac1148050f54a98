#include "game/Course/ObstacleSettings.h"

#include <cmath>

namespace KestroGames::Tumbleyard {

namespace {
// Nearest whole number, exact halves to the even one; independent of the floating-point rounding mode.
float RoundHalfToEven(float x) {
    if (!std::isfinite(x))
        return x;
    const float below = std::floor(x);
    const float fraction = x - below;  // exact for floats
    if (fraction > 0.5f)
        return below + 1.0f;
    if (fraction < 0.5f)
        return below;
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}
}  // namespace

float ObstacleSettings::GetPrice(int level) const {
    const float raw = basePrice * std::pow(priceMultiplier, float(level));
    return RoundHalfToEven(raw);
}

}  // namespace KestroGames::Tumbleyard
