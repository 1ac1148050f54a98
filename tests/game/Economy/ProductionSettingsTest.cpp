/*
 * Pins the figures of a default ProductionSettings, the rounding rule behind them and the mapping
 * between machine kinds and their names.
 */
#include "game/Economy/ProductionSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace KestroGames {
namespace {

// The price and earnings figures the default group must show; 10.5 and 21.5 check the ties to even.
TEST(ProductionSettingsTest, DefaultGroupPriceAndEarningsByLevel) {
    struct Case {
        int level;
        float price;  // negative: not checked at this level
        float earnings;
    };
    // The ties sit at level 5, where 10.5 shows as 10, and level 15, where 21.5 shows as 22.
    const Case cases[] = {
        {1, 3, 6}, {5, 4, 10}, {10, 6, 16}, {15, -1, 22}, {50, 88, 60}, {100, 2603, 115},
    };
    const ProductionSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        if (c.price >= 0) {
            EXPECT_EQ(settings.GetPrice(c.level), c.price);
        }
        EXPECT_EQ(settings.GetEarnings(c.level), c.earnings);
    }
}

TEST(ProductionSettingsTest, RoundingSendsTiesToTheEvenNeighbour) {
    struct Case {
        float value;
        float expected;
    };
    // Rounding halves away from zero would differ at 10.5 (11), 0.5 (1) and -2.5 (-3).
    const Case cases[] = {
        {10.5f, 10}, {11.5f, 12}, {21.5f, 22}, {0.5f, 0}, {2.4f, 2}, {2.6f, 3}, {-1.5f, -2}, {-2.5f, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfToEven(c.value), c.expected);
    }
}

TEST(ProductionSettingsTest, KindNamesRoundTrip) {
    for (size_t i = 0; i < ProductionTypeSettings::kTypeNames.size(); ++i) {
        const auto type = static_cast<ProductionType>(i);
        EXPECT_EQ(ProductionTypeSettings::TypeNamed(ProductionTypeSettings::NameOf(type)), type);
    }
    // A name table shifted against the enum would still pass the round trip, so one name is tied
    // to its enumerator.
    EXPECT_EQ(ProductionTypeSettings::NameOf(ProductionType::Corn), "Corn");
    EXPECT_EQ(ProductionTypeSettings::TypeNamed("AmazonDelivery"), ProductionType::AmazonDelivery);
    // Lookup is case-sensitive, and an unknown name gives an empty optional.
    EXPECT_FALSE(ProductionTypeSettings::TypeNamed("corn").has_value());
}

}  // namespace
}  // namespace KestroGames
