// The soak rules on crafted figures: each rule breaks on its own fault and on nothing else.
#include "content/SoakRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace content {
namespace {

// `minutes` samples of resident memory: `start` bytes, rising by `perMinute` from the warm-up on.
std::vector<uint64_t> Memory(int minutes, uint64_t start, double perMinute) {
    std::vector<uint64_t> samples;
    // The cast to int lets the subtraction go negative before the warm-up ends, and the clamp
    // turns that into no rise at all.
    for (int m = 0; m < minutes; ++m)
        samples.push_back(start + uint64_t(perMinute * std::max(0, m - int(kMemoryWarmUpMinutes))));
    return samples;
}

// Gives the baseline that passes every rule, with one flat memory sample for each minute. A case
// changes one figure of it, so whatever breaks comes from that change.
SoakFigures Sound(double minutes = 180.0) {
    SoakFigures f;
    f.gameMinutes = minutes;
    f.longestCycleSeconds = 24.0;
    f.savesWritten = 3;
    f.savesReadable = 180;
    f.memorySamples = Memory(int(minutes), 200'000'000, 0.0);
    return f;
}

// The memory cases divide by 119 because the last of 180 samples, index 179, lies 119 minutes past
// the hour of warm-up. The 4 % case therefore ends near 208,000,000 bytes and holds, while the 6 %
// case ends near 212,000,000 and breaks.
TEST(SoakRulesTest, EachFaultBreaksItsOwnRuleOnly) {
    const struct {
        const char* what;
        void (*craft)(SoakFigures&);
        const char* broken;  // "" when every rule holds
    } cases[] = {
        {"a sound run", [](SoakFigures&) {}, ""},
        {"a cycle of exactly the limit", [](SoakFigures& f) { f.longestCycleSeconds = kMostCycleSeconds; },
         ""},
        {"a cycle stuck past the limit", [](SoakFigures& f) { f.longestCycleSeconds = 60.5; }, "cycles"},
        {"a cycle that is not a number", [](SoakFigures& f) { f.longestCycleSeconds = std::nan(""); },
         "cycles"},
        {"one non-finite value", [](SoakFigures& f) { f.nonFiniteValues = 1; }, "finite"},
        {"a save read back as no save", [](SoakFigures& f) { f.savesFailed = 1; }, "saves"},
        {"no save written", [](SoakFigures& f) { f.savesWritten = 0; }, "saves"},
        {"no save read back", [](SoakFigures& f) { f.savesReadable = 0; }, "saves"},
        {"memory up 4 % after the hour",
         [](SoakFigures& f) { f.memorySamples = Memory(180, 200'000'000, 200'000'000 * 0.04 / 119); }, ""},
        {"memory up 6 % after the hour",
         [](SoakFigures& f) { f.memorySamples = Memory(180, 200'000'000, 200'000'000 * 0.06 / 119); },
         "memory"},
        {"memory that grew only in the first hour",
         [](SoakFigures& f) {
             // The first 60 samples climb from 100,000,000 to 159,000,000 and the rest stay at
             // 200,000,000, so all the growth falls before the point the drift is measured from.
             for (size_t m = 0; m < 60; ++m)
                 f.memorySamples[m] = 100'000'000 + m * 1'000'000;
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoakFigures f = Sound();
        c.craft(f);
        const SoakVerdict v = CheckSoakRules(f);
        std::string broken;
        // Joins the names of all broken rules with commas, so a second rule breaking on the same
        // fault fails the comparison too.
        for (const SoakRule& r : v.rules)
            if (!r.held)
                broken += (broken.empty() ? "" : ",") + std::string(r.name);
        EXPECT_EQ(broken, c.broken) << v.ToText();
        EXPECT_EQ(v.Held(), broken.empty());
        EXPECT_EQ(v.ToText() == "held", broken.empty()) << v.ToText();
    }
}

// In the ten-minute case the warm-up shrinks to five samples, which makes index 5, the value 60,
// the first one after it. Samples that are all zero count as no readings.
TEST(SoakRulesTest, MemoryIsJudgedOnlyOnRunsOfTwoHoursWithReadings) {
    const struct {
        const char* what;
        double minutes;
        std::vector<uint64_t> samples;
        bool judged;
        uint64_t afterWarmUp;
    } cases[] = {
        {"three hours", 180.0, Memory(180, 5000, 0.0), true, 5000},
        {"ten minutes: the warm-up is the first half",
         10.0,
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
         false,
         60},
        {"no readings on this system", 180.0, std::vector<uint64_t>(180, 0), false, 0},
        {"no samples at all", 180.0, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MemoryDrift d = MeasureMemoryDrift(c.samples, c.minutes);
        EXPECT_EQ(d.judged, c.judged);
        EXPECT_EQ(d.afterWarmUp, c.afterWarmUp);
        SoakFigures f = Sound(c.minutes);
        f.memorySamples = c.samples;
        const SoakVerdict v = CheckSoakRules(f);
        // A rule that cannot be judged is left out of the list rather than reported as held.
        EXPECT_EQ(v.rules.size(), c.judged ? 4u : 3u) << "the memory rule is there only when judged";
    }
    // Half of six minutes is warm-up, so the base is the 100 at index 3. The percentage goes to
    // the highest later sample, (110 - 100) / 100 = 10 %, although the last one is back at 100.
    const MemoryDrift rising = MeasureMemoryDrift({90, 95, 100, 100, 110, 100}, 6.0);
    EXPECT_EQ(rising.afterWarmUp, 100u);
    EXPECT_EQ(rising.highest, 110u);
    EXPECT_EQ(rising.last, 100u);
    EXPECT_DOUBLE_EQ(rising.percent, 10.0);
}

}  // namespace
}  // namespace content
