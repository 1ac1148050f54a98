/*
 * Checks that a float tuning value is read into an int only if it is whole and in range, and that
 * a refused read leaves the int alone and logs why.
 */
#include "game/Course/ObstacleTuning.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"

namespace {

using KestroGames::Tumbleyard::ObstacleTuning;

TEST(ObstacleTuningTest, AWholeNumberIsReadIntoAnIntOnlyWhenAnIntHoldsIt) {
    // 2147483520 is the largest float below 2^31.
    const struct {
        float number;
        bool read;
    } cases[] = {
        {7.0f, true},           {-2147483648.0f, true}, {2147483520.0f, true},
        {2147483648.0f, false}, {1e20f, false},         {-1e20f, false},
        {2.5f, false},          {INFINITY, false},      {NAN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        ty::LogCapture capture;
        ObstacleTuning tuning("hammer");
        tuning.SetNumber("count", c.number);
        // No case uses 3, so finding it afterwards shows the refused read wrote nothing.
        int count = 3;
        EXPECT_EQ(tuning.Read("count", count), c.read);
        if (c.read) {
            // Converted only for accepted numbers, since casting NaN or 1e20 to int is undefined.
            EXPECT_EQ(count, int(c.number));
        } else {
            EXPECT_EQ(count, 3);
            EXPECT_TRUE(capture.Contains("'hammer' tuning \"count\" must be a whole number"));
        }
    }
}

}  // namespace
