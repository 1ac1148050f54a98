/*
 * Compares the coin count an Obstacle reports for one hit with a plain counting loop, and with
 * fixed expected values where that loop could not finish. Each check sets the damage on a freshly
 * created template hazard, so no case sees another's state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"
#include "support/EngineTest.h"

namespace {

using namespace KestroGames::Tumbleyard;

class CoinsPerHitTest : public ty::testing::EngineTest {
  protected:
    int CoinsFor(float damage) {
        Obstacle& obstacle = ty::SceneObject::CreateTemplate("hazard").Add<Obstacle>();
        obstacle.damage = damage;
        return obstacle.CoinsPerHit();
    }
};

// The count the hit rule spawns: while i < damage, compared as floats.
int CountedOneByOne(float damage) {
    int count = 0;
    // A damage of 2.5 counts 0, 1 and 2, giving 3, while zero or less gives 0. An infinite damage
    // would keep this running until the int overflowed.
    while (float(count) < damage)
        ++count;
    return count;
}

TEST_F(CoinsPerHitTest, OrdinaryDamagesGiveTheCountTheHitRuleSpawns) {
    // 1.0000001f is the next float above 1, so it must give 2 coins where 1.0f gives 1.
    for (float damage : {0.0f, 0.1f, 0.5f, 1.0f, 1.0000001f, 1.5f, 2.5f, 3.0f, 99.99f, 1000.0f, 12345.678f})
        EXPECT_EQ(CoinsFor(damage), CountedOneByOne(damage)) << "damage " << damage;
}

TEST_F(CoinsPerHitTest, HugeOrBrokenDamagesReturnAtOnceWithoutOverflow) {
    constexpr int kMost = std::numeric_limits<int>::max();
    const struct {
        float damage;
        int coins;
    } cases[] = {
        {1e10f, kMost},
        {std::numeric_limits<float>::max(), kMost},
        {std::numeric_limits<float>::infinity(), kMost},
        {std::nanf(""), 0},
        {-5.0f, 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {1e6f, 1000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoinsFor(c.damage), c.coins) << "damage " << c.damage;
}

}  // namespace
