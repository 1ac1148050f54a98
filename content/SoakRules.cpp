/*
 * Judges a soak run from its collected figures. CheckSoakRules turns each limit into a rule with a
 * held flag and a text, and MeasureMemoryDrift supplies the memory figure. Held and ToText then
 * read only the rules list, so a rule that was not pushed cannot fail the run.
 */
#include "content/SoakRules.h"

#include <algorithm>
#include <cstdio>

namespace content {

MemoryDrift MeasureMemoryDrift(const std::vector<uint64_t>& samples, double gameMinutes) {
    MemoryDrift drift;
    if (samples.empty())
        return drift;
    // Samples come one a minute, so the index is also the minute: 200 samples start at index 60,
    // 90 samples at 45. Halving keeps the index inside a short list; a single sample gives 0.
    const size_t warmUp = std::min(size_t(kMemoryWarmUpMinutes), samples.size() / 2);
    drift.afterWarmUp = samples[warmUp];
    drift.last = samples.back();
    // The search includes the warm-up sample itself, so highest is never below it and percent is
    // never negative. A start of 200 and a peak of 210 give 5 %, whatever the last sample is.
    drift.highest = *std::max_element(samples.begin() + long(warmUp), samples.end());
    if (drift.afterWarmUp > 0)
        drift.percent =
            (double(drift.highest) - double(drift.afterWarmUp)) / double(drift.afterWarmUp) * 100.0;
    // No reading on this system (0) cannot show a leak either way.
    drift.judged = gameMinutes >= kLeastJudgedMemoryMinutes && drift.afterWarmUp > 0;
    return drift;
}

namespace {
std::string Format(const char* format, double a, double b = 0.0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}
}  // namespace

SoakVerdict CheckSoakRules(const SoakFigures& f) {
    SoakVerdict v;
    v.rules.push_back(
        {"finite", f.nonFiniteValues == 0,
         Format("%.0f non-finite values (physics and the wallet), limit 0", double(f.nonFiniteValues))});
    // NaN compares false, so a cycle that is not a number breaks the rule too.
    v.rules.push_back(
        {"cycles", f.longestCycleSeconds <= kMostCycleSeconds,
         Format("longest cycle %.1f s, limit %.0f s", f.longestCycleSeconds, kMostCycleSeconds)});
    v.rules.push_back(
        {"saves", f.savesFailed == 0 && f.savesWritten > 0 && f.savesReadable > 0,
         Format("%.0f written, %.0f read back", double(f.savesWritten), double(f.savesReadable)) +
             Format(" (%.0f failed; limit 0, and at least one written and read)", double(f.savesFailed))});
    v.memory = MeasureMemoryDrift(f.memorySamples, f.gameMinutes);
    // An unjudged run gets no memory rule at all, yet v.memory still carries its figures for the
    // caller.
    if (v.memory.judged)
        v.rules.push_back({"memory", v.memory.percent <= kFlatMemoryShare * 100.0,
                           Format("resident memory rose %.2f %% after the warm-up, limit %.0f %%",
                                  v.memory.percent, kFlatMemoryShare * 100.0)});
    return v;
}

bool SoakVerdict::Held() const {
    return std::all_of(rules.begin(), rules.end(), [](const SoakRule& r) { return r.held; });
}

std::string SoakVerdict::ToText() const {
    std::string text;
    for (const SoakRule& r : rules) {
        if (r.held)
            continue;
        // Text is empty only before the first broken rule, so the prefix appears once and later
        // rules follow a semicolon.
        text += text.empty() ? "broken: " : "; ";
        text += std::string(r.name) + " (" + r.detail + ")";
    }
    return text.empty() ? "held" : text;
}

}  // namespace content
