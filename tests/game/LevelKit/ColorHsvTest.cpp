/*
 * Checks the conversion between RGB and HSV in both directions against a table of known colours,
 * then that hues one whole turn apart give the same colour.
 */
#include "game/LevelKit/ColorHsv.h"

#include <gtest/gtest.h>

namespace {

using ty::Vec3;
using ty::Vec4;

TEST(ColorHsv, ReadsAndMakesTheKnownColours) {
    struct Case {
        Vec4 rgb;
        Vec3 hsv;
    };
    // Hue is a fraction of a turn, so yellow is 1/6. For (0.5, 0.25, 0.25) the value is the
    // largest channel, 0.5, and the saturation is (0.5 - 0.25) / 0.5 = 0.5. Black and the grey
    // axis have no hue of their own and are expected to give 0.
    const Case table[] = {
        {{1, 0, 0, 1}, {0.0f, 1, 1}},     {{0, 1, 0, 1}, {1.0f / 3, 1, 1}},
        {{0, 0, 1, 1}, {2.0f / 3, 1, 1}}, {{1, 1, 0, 1}, {1.0f / 6, 1, 1}},
        {{1, 0, 1, 1}, {5.0f / 6, 1, 1}}, {{0.5f, 0.25f, 0.25f, 1}, {0.0f, 0.5f, 0.5f}},
        {{0, 0, 0, 1}, {0.0f, 0, 0}},     {{1, 1, 1, 1}, {0.0f, 0, 1}},
    };
    for (const Case& c : table) {
        const Vec3 hsv = LevelKit::ToHsv(c.rgb);
        EXPECT_NEAR(hsv.x, c.hsv.x, 1e-5f) << "hue of case " << (&c - table);
        EXPECT_NEAR(hsv.y, c.hsv.y, 1e-5f) << "saturation of case " << (&c - table);
        EXPECT_NEAR(hsv.z, c.hsv.z, 1e-5f) << "value of case " << (&c - table);
        const Vec4 back = LevelKit::FromHsv(c.hsv.x, c.hsv.y, c.hsv.z);
        // Compares the three colour channels only; alpha is left out.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i], c.rgb[i], 1e-5f) << "channel " << i << " of case " << (&c - table);
    }
}

TEST(ColorHsv, TheHueWrapsAroundOne) {
    for (float hue : {0.25f, 0.9f}) {
        const Vec4 a = LevelKit::FromHsv(hue, 1, 1);
        const Vec4 b = LevelKit::FromHsv(hue + 1.0f, 1, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-5f) << hue;
    }
}

}  // namespace
