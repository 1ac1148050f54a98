/*
 * Checks the percentiles a FrameTimeRing reports when it is empty, holds one sample, holds a
 * hundred, and has been given more than its capacity.
 */
#include "engine/platform/FrameTimeRing.h"

#include <gtest/gtest.h>

#include <memory>

namespace ty {
namespace {

TEST(FrameTimeRingTest, PercentilesUseTheNearestRankOfTheSamples) {
    auto ring = std::make_unique<FrameTimeRing>();
    EXPECT_EQ(ring->Percentile(0.5), 0.0) << "an empty ring reads 0";
    // 1..100 added out of order, so a ring that forgot to sort would read wrong.
    for (int i = 0; i < 100; ++i)
        ring->Add(double((i * 37) % 100 + 1));
    // 37 shares no factor with 100, so the loop adds each value from 1 to 100 exactly once.
    ASSERT_EQ(ring->Count(), 100u);
    struct Case {
        double fraction;
        double expected;
    };
    // With 100 samples the rank is the fraction times 100, rounded up and at least 1: 0.505 gives
    // 50.5, so rank 51, while 0.0 gives rank 1.
    for (const Case& c :
         {Case{0.5, 50}, Case{0.99, 99}, Case{1.0, 100}, Case{0.001, 1}, Case{0.0, 1}, Case{0.505, 51}})
        EXPECT_EQ(ring->Percentile(c.fraction), c.expected) << "fraction " << c.fraction;
    EXPECT_EQ(ring->Percentile(0.99), 99.0) << "reading a percentile must not disturb the samples";
}

TEST(FrameTimeRingTest, AFullRingForgetsItsOldestSamples) {
    auto ring = std::make_unique<FrameTimeRing>();
    for (int i = 0; i < 10; ++i)
        ring->Add(1000.0);  // a slow start that scrolls out
    for (size_t i = 0; i < FrameTimeRing::kCapacity; ++i)
        ring->Add(double(i % 4 + 1));
    EXPECT_EQ(ring->Count(), FrameTimeRing::kCapacity);
    // One leftover 1000 would be the maximum, so reading 4 shows that all ten are gone.
    EXPECT_EQ(ring->Percentile(1.0), 4.0);
    EXPECT_EQ(ring->Percentile(0.5), 2.0);
}

TEST(FrameTimeRingTest, OneSampleIsEveryPercentile) {
    FrameTimeRing ring;
    ring.Add(7.25);
    EXPECT_EQ(ring.Percentile(0.5), 7.25);
    EXPECT_EQ(ring.Percentile(0.99), 7.25);
}

}  // namespace
}  // namespace ty
