/*
 * Checks the seeded generator, the Perlin noise and the secure byte source. Exact values are
 * compared where results must be repeatable; elsewhere many samples are drawn and tested against
 * bounds, averages and coverage. The generators have fixed seeds, so those statistical checks give
 * the same result on each run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace ty {
namespace {

// Replays and shared seeds rely on this exact stream; the numbers come from an independent
// splitmix64 + xoshiro128** reference, not from this code.
TEST(RandomTest, StreamMatchesReferenceForSeed) {
    struct Case {
        uint64_t seed;
        std::array<uint32_t, 5> bits;
    };
    const Case cases[] = {
        {1, {1695105466u, 1423115009u, 634581793u, 1068227753u, 716759206u}},
        {20240601, {3865763728u, 2928583729u, 2344800337u, 1191762289u, 3077710244u}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        for (uint32_t expected : c.bits) {
            EXPECT_EQ(random.NextBits(), expected) << "seed " << c.seed;
        }
    }
}

TEST(RandomTest, SameSeedSameSequenceAndReseedRestarts) {
    Random a(77);
    Random b(77);
    Random other(78);
    std::vector<float> first;
    int differences = 0;
    for (int i = 0; i < 200; ++i) {
        float value = a.Value();
        first.push_back(value);
        EXPECT_EQ(value, b.Value());
        // Adds 1 for each pair that differs. Neighbouring seeds must give unrelated streams, and
        // the limit of 190 out of 200 leaves room for a few chance matches.
        differences += value != other.Value();
    }
    EXPECT_GT(differences, 190);

    a.Seed(77);
    for (float expected : first) {
        EXPECT_EQ(a.Value(), expected);
    }
}

TEST(RandomTest, IntRangeExcludesUpperBoundAndCoversEveryValue) {
    struct Case {
        int a;
        int b;
    };
    // Covers a range across zero, a range with a single value, where {7, 8} can give only 7, and
    // one that is wholly negative.
    const Case cases[] = {{0, 10}, {-5, 5}, {7, 8}, {-3, -1}};
    Random random(3);
    for (const Case& c : cases) {
        std::set<int> seen;
        // The widest range has 10 values, so the chance that 2000 even draws miss a given one is
        // 0.9^2000, practically zero.
        for (int i = 0; i < 2000; ++i) {
            int value = random.Range(c.a, c.b);
            ASSERT_GE(value, c.a);
            ASSERT_LT(value, c.b);
            seen.insert(value);
        }
        EXPECT_EQ(int(seen.size()), c.b - c.a) << "range [" << c.a << ", " << c.b << ")";
    }
}

TEST(RandomTest, IntRangeEmptyOrReversedGivesLowerEnd) {
    Random random(4);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(9, 3), 9);
    EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, IntRangeHandlesTheWholeIntSpan) {
    Random random(5);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100; ++i) {
        // The width of this range, 2^32 - 1 with a 32-bit int, does not fit in an int, so a plain
        // signed subtraction would overflow.
        int value = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatValuesStayInsideTheirRange) {
    struct Case {
        float a;
        float b;
    };
    // Includes an empty range and a reversed one; unlike the integer version, reversed float ends
    // still span the values between them.
    const Case cases[] = {{0.0f, 1.0f}, {-2.0f, 3.0f}, {0.1f, 0.3f},
                          {5.0f, 5.0f}, {3.0f, -2.0f}, {-1e30f, 1e30f}};
    Random random(6);
    for (const Case& c : cases) {
        float low = std::min(c.a, c.b);
        float high = std::max(c.a, c.b);
        double sum = 0;
        const int n = 5000;
        for (int i = 0; i < n; ++i) {
            float value = random.Range(c.a, c.b);
            ASSERT_GE(value, low) << c.a << ".." << c.b;
            // The upper end is allowed here, whereas the integer range excludes it.
            ASSERT_LE(value, high) << c.a << ".." << c.b;
            sum += value;
        }
        double middle = (double(low) + double(high)) / 2;
        // The average must lie within 3% of the width from the middle. The extra 1e-6 keeps a
        // tolerance for {5, 5}, whose width is zero.
        EXPECT_NEAR(sum / n, middle, (double(high) - double(low)) * 0.03 + 1e-6) << c.a << ".." << c.b;
    }
    for (int i = 0; i < 5000; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(RandomTest, InsideUnitSphereFillsTheWholeBall) {
    Random random(7);
    std::set<int> octants;
    int nearSurface = 0;
    Vec3 sum(0.0f);
    const int n = 10000;
    for (int i = 0; i < n; ++i) {
        Vec3 p = random.InsideUnitSphere();
        float length = glm::length(p);
        ASSERT_LE(length, 1.0f + 1e-6f);
        nearSurface += length > 0.9f;
        // Packs the three signs into a number from 0 to 7: x and z positive with y negative gives
        // 1 + 4 = 5. Eight distinct numbers mean that points fell on all sides.
        octants.insert((p.x > 0) | ((p.y > 0) << 1) | ((p.z > 0) << 2));
        sum += p;
    }
    EXPECT_EQ(octants.size(), 8u);
    // Uniform in volume: 1 - 0.9^3 = 27% of points lie in the outer shell.
    EXPECT_NEAR(nearSurface / double(n), 0.271, 0.03);
    // Points spread evenly around the centre cancel out, so their average must lie near the
    // origin.
    EXPECT_LT(glm::length(sum / float(n)), 0.03f);
}

TEST(RandomTest, PerlinIsBoundedSmoothAndVaries) {
    float low = 1.0f;
    float high = 0.0f;
    float largestStep = 0.0f;
    double sum = 0;
    double sumSquares = 0;
    int n = 0;
    for (float y = -20.0f; y < 20.0f; y += 0.73f) {
        // Starts afresh for each row, so the largest step compares neighbours in x and not the end
        // of one row with the start of the next.
        float previous = Random::Perlin(-20.0f, y);
        for (float x = -20.0f; x < 20.0f; x += 0.002f) {
            float value = Random::Perlin(x, y);
            low = std::min(low, value);
            high = std::max(high, value);
            largestStep = std::max(largestStep, std::abs(value - previous));
            previous = value;
            sum += value;
            sumSquares += double(value) * value;
            ++n;
        }
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    // A step of 0.002 never jumps: the field is continuous, cell edges and the origin included.
    EXPECT_LT(largestStep, 0.01f);
    double mean = sum / n;
    // Standard deviation, from the mean of the squares minus the square of the mean.
    double spread = std::sqrt(sumSquares / n - mean * mean);
    EXPECT_NEAR(mean, 0.5, 0.05);
    EXPECT_GT(spread, 0.05);
    // The bounds above would also pass for a constant 0.5; these two lines require the noise to
    // use a good part of its range.
    EXPECT_LT(low, 0.25f);
    EXPECT_GT(high, 0.75f);
}

TEST(RandomTest, PerlinIsHalfOnLatticePointsAndRepeatsEvery256) {
    const float points[][2] = {{0, 0}, {3, -7}, {-100, 42}, {255, 255}};
    for (const auto& p : points) {
        EXPECT_FLOAT_EQ(Random::Perlin(p[0], p[1]), 0.5f);
    }
    const float samples[][2] = {{0.3f, 0.7f}, {-4.25f, 10.5f}, {17.9f, -3.1f}};
    for (const auto& s : samples) {
        // Shifts x up and y down by one period. The tolerance is needed because a float near 256
        // has steps of about 3e-5, so adding 256 already rounds the fractional part.
        EXPECT_NEAR(Random::Perlin(s[0], s[1]), Random::Perlin(s[0] + 256.0f, s[1] - 256.0f), 1e-4f);
    }
    // A NaN coordinate gives the middle value, not NaN.
    EXPECT_EQ(Random::Perlin(NAN, 1.0f), 0.5f);
}

TEST(RandomTest, SecureBytesFillsTheBufferWithFreshBytes) {
    std::array<uint8_t, 64> first{};
    std::array<uint8_t, 64> second{};
    ASSERT_TRUE(Random::SecureBytes(first));
    ASSERT_TRUE(Random::SecureBytes(second));
    EXPECT_NE(first, second);
    std::set<uint8_t> distinct(first.begin(), first.end());
    // 64 random bytes hold about 57 distinct values on average, so more than 32 is a loose limit
    // that a constant or short repeating fill would miss.
    EXPECT_GT(distinct.size(), 32u);
    // An empty buffer counts as success.
    EXPECT_TRUE(Random::SecureBytes({}));
}

}  // namespace
}  // namespace ty
