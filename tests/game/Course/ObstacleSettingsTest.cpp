/*
 * Checks the price an obstacle settings object gives for a level: the base price times the
 * multiplier raised to that level, rounded to a whole number. Each table row fills a fresh
 * settings object, so no row depends on another, and the row's expected price is compared with
 * what GetPrice returns.
 */
#include "game/Course/ObstacleSettings.h"

#include <gtest/gtest.h>

#include "support/TestNames.h"

namespace {

using KestroGames::Tumbleyard::ObstacleSettings;

struct PriceCase {
    float basePrice;
    float multiplier;
    // The exponent, so level 0 leaves the base price unmultiplied, though still rounded: 2.5 gives
    // 2.
    int level;
    float price;
};

class PriceTable : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceTable, GrowsGeometricallyAndRoundsHalvesToEven) {
    const PriceCase& c = GetParam();
    ObstacleSettings settings;
    settings.basePrice = c.basePrice;
    settings.priceMultiplier = c.multiplier;
    // Exact float comparison works because the expected prices are small whole numbers: 10 x
    // 1.15^5 is about 20.11 and must come back as exactly 20.
    EXPECT_EQ(settings.GetPrice(c.level), c.price) << c.basePrice << " x " << c.multiplier << "^" << c.level;
}

INSTANTIATE_TEST_SUITE_P(ObstacleSettings, PriceTable,
                         ::testing::Values(
                             // 100 × 1.5^n: 100, 150, 225, 337.5 → 338 (the even neighbour).
                             PriceCase{100, 1.5f, 0, 100}, PriceCase{100, 1.5f, 1, 150},
                             PriceCase{100, 1.5f, 2, 225}, PriceCase{100, 1.5f, 3, 338},
                             // 50 × 2^n, and the fifth after four saved.
                             PriceCase{50, 2, 0, 50}, PriceCase{50, 2, 3, 400}, PriceCase{50, 2, 4, 800},
                             // Halves go to the even neighbour, both ways.
                             PriceCase{2.5f, 1, 0, 2}, PriceCase{3.5f, 1, 7, 4}, PriceCase{0.5f, 1, 0, 0},
                             PriceCase{1.5f, 1, 0, 2},
                             // Everything else to the nearest.
                             PriceCase{2.4f, 1, 0, 2}, PriceCase{2.6f, 1, 0, 3}, PriceCase{10, 1.15f, 5, 20},
                             // A multiplier of 1 keeps the price, a base of 0 is free.
                             PriceCase{70, 1, 9, 70}, PriceCase{0, 3, 4, 0}),
                         [](const ::testing::TestParamInfo<PriceCase>& p) {
                             using ty::testing::NumberName;
                             // GoogleTest needs a unique name per row, built here from the three
                             // inputs but not the price, so two rows with the same inputs would
                             // clash.
                             std::string name = "base";
                             name += NumberName(p.param.basePrice);
                             name += "_times";
                             name += NumberName(p.param.multiplier);
                             name += "_level";
                             name += NumberName(p.param.level);
                             return name;
                         });

}  // namespace
