/*
 * Checks the easing curves by value: fixed points worked out from the closed forms, then end
 * values and clamping for the enum's range, then the joints of the bounce. Evaluate takes an ease
 * and a progress, and EaseName labels both the failures and the generated test names. The tests
 * share no state, so they can run in any order.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace ty {
namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

class EaseAtKnownPoints : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtKnownPoints, MatchesTheClosedForm) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-6f) << EaseName(p.ease) << "(" << p.t << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Points, EaseAtKnownPoints,
    ::testing::Values(EasePoint{Ease::Linear, 0.3f, 0.3f}, EasePoint{Ease::InQuad, 0.5f, 0.25f},
                      EasePoint{Ease::OutQuad, 0.5f, 0.75f}, EasePoint{Ease::OutQuad, 0.25f, 0.4375f},
                      EasePoint{Ease::InOutQuad, 0.25f, 0.125f}, EasePoint{Ease::InOutQuad, 0.5f, 0.5f},
                      EasePoint{Ease::InOutQuad, 0.75f, 0.875f}, EasePoint{Ease::OutCubic, 0.5f, 0.875f},
                      EasePoint{Ease::InOutCubic, 0.25f, 0.0625f},
                      EasePoint{Ease::OutSine, 1.0f / 3.0f, 0.5f},
                      // Each branch of the bounce: first drop, then the three rebounds.
                      EasePoint{Ease::OutBounce, 0.2f, 0.3025f}, EasePoint{Ease::OutBounce, 0.5f, 0.765625f},
                      EasePoint{Ease::OutBounce, 0.8f, 0.94f}, EasePoint{Ease::OutBounce, 0.95f, 0.98453125f},
                      EasePoint{Ease::InBounce, 0.5f, 0.234375f}, EasePoint{Ease::OutBack, 0.5f, 1.0876975f}),
    [](const auto& param) {
        // The same ease appears several times in the list, so the index keeps the names unique, as
        // gtest demands.
        std::string name = std::string(EaseName(param.param.ease)) + "_" + std::to_string(param.index);
        return name;
    });

TEST(Ease, EveryEaseRunsFromZeroToOneAndClampsProgress) {
    // Relies on InOutBounce being the last enumerator; an ease added after it would go untested.
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        const Ease e = Ease(i);
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -0.5f), Evaluate(e, 0.0f)) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.5f), Evaluate(e, 1.0f)) << EaseName(e);
    }
}

TEST(Ease, OutBounceIsContinuousAcrossItsBranches) {
    // The pieces meet at 1/2.75, 2/2.75 and 2.5/2.75; a wrong offset shows as a jump there.
    for (float edge : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        // The steepest side has a slope of about 5.5, so 1e-4 of progress moves it by 0.00055,
        // inside the tolerance.
        EXPECT_NEAR(Evaluate(Ease::OutBounce, edge - 1e-4f), Evaluate(Ease::OutBounce, edge + 1e-4f), 2e-3f)
            << edge;
        EXPECT_NEAR(Evaluate(Ease::OutBounce, edge), 1.0f, 1e-5f) << "bounces touch the ground at " << edge;
    }
}

}  // namespace
}  // namespace ty
