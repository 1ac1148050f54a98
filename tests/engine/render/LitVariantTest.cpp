/*
 * Pins the choice of lit shader build to the shadow quality and to whether shadows are drawn. An
 * unshadowed draw gets the build with no taps at every quality, while Medium and High share the
 * five-tap build. The second test walks the variants by number and compares the define text with
 * the tap count.
 */
#include "engine/render/LitVariant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ty {
namespace {

TEST(LitVariantTest, PicksTheBuildWithOnlyTheShadowTapsItReads) {
    struct Case {
        ShadowQuality quality;
        bool shadowed;
        LitVariant expected;
        int taps;
    };
    const std::vector<Case> cases = {
        {ShadowQuality::Low, false, LitVariant::Unshadowed, 0},
        {ShadowQuality::Medium, false, LitVariant::Unshadowed, 0},
        {ShadowQuality::High, false, LitVariant::Unshadowed, 0},
        {ShadowQuality::Low, true, LitVariant::FourTaps, 4},
        {ShadowQuality::Medium, true, LitVariant::FiveTaps, 5},
        {ShadowQuality::High, true, LitVariant::FiveTaps, 5},
    };
    for (const Case& c : cases) {
        const LitVariant v = LitVariantFor(c.quality, c.shadowed);
        const std::string what =
            std::string(NameOf(c.quality)) + (c.shadowed ? ", shadowed" : ", unshadowed");
        EXPECT_EQ(v, c.expected) << what;
        EXPECT_EQ(ShadowTapsOf(v), c.taps) << what;
    }
}

TEST(LitVariantTest, EachVariantDefinesItsOwnTapCountAndName) {
    std::vector<std::string> names;
    for (int i = 0; i < kLitVariantCount; ++i) {
        const LitVariant v = LitVariant(i);
        // The text must match to the closing newline: FourTaps has to give "#define SHADOW_TAPS 4"
        // and a line end.
        EXPECT_EQ(std::string(DefinesOf(v)), "#define SHADOW_TAPS " + std::to_string(ShadowTapsOf(v)) + "\n")
            << NameOf(v);
        for (const std::string& seen : names)
            EXPECT_NE(seen, NameOf(v));
        names.push_back(NameOf(v));
    }
}

}  // namespace
}  // namespace ty
