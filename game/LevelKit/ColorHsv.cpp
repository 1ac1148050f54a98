/*
 * Converts colours between RGB and hue, saturation and value, treating the hue as a wheel of six
 * sectors scaled to 0..1. Alpha is dropped one way and set to 1 the other, so a round trip loses
 * transparency.
 */
#include "game/LevelKit/ColorHsv.h"

#include <algorithm>
#include <cmath>

namespace LevelKit {

ty::Vec3 ToHsv(const ty::Vec4& rgb) {
    const float r = rgb.x, g = rgb.y, b = rgb.z;
    const float high = std::max({r, g, b});
    const float low = std::min({r, g, b});
    const float span = high - low;
    float hue = 0.0f;
    // A grey has no span and keeps hue 0, which also avoids dividing by zero.
    if (span > 0.0f) {
        if (high == r)
            hue = (g - b) / span;
        else if (high == g)
            hue = 2.0f + (b - r) / span;
        else
            hue = 4.0f + (r - g) / span;
        hue /= 6.0f;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, which wraps to 0.917.
        if (hue < 0.0f)
            hue += 1.0f;
    }
    const float saturation = high > 0.0f ? span / high : 0.0f;
    return {hue, saturation, high};
}

ty::Vec4 FromHsv(float hue, float saturation, float value) {
    // Floor wraps negative hues too: -0.25 becomes 0.75, so sector 4 with f = 0.5.
    float h = hue - std::floor(hue);
    h *= 6.0f;
    // A tiny negative hue can round up to 1 when wrapped, and the remainder brings sector 6 back
    // to 0.
    const int sector = int(h) % 6;
    const float f = h - float(int(h));
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    switch (sector) {
        case 0:
            return {value, t, p, 1.0f};
        case 1:
            return {q, value, p, 1.0f};
        case 2:
            return {p, value, t, 1.0f};
        case 3:
            return {p, q, value, 1.0f};
        case 4:
            return {t, p, value, 1.0f};
        default:
            return {value, p, q, 1.0f};
    }
}

}  // namespace LevelKit
