// SoakRules: what a long autoplay run must hold — no non-finite value anywhere, no cycle stuck (a run end
// at least every kMostCycleSeconds of game time while a figure is on the course), every read-back of the
// course save readable and at least one save written, and resident memory flat within kFlatMemoryShare
// after the warm-up (judged only on runs of at least kLeastJudgedMemoryMinutes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct SoakFigures {
    double gameMinutes = 0.0;
    uint64_t nonFiniteValues = 0;
    double longestCycleSeconds = 0.0;
    int savesWritten = 0;
    int savesReadable = 0;
    int savesFailed = 0;
    // Resident memory, one sample a game minute from the start.
    std::vector<uint64_t> memorySamples;
};

// Resident memory after the warm-up: the sample at the end of the first hour (of the first half of a
// shorter run), the last sample, and how far the highest sample after the warm-up rose above the first.
struct MemoryDrift {
    bool judged = false;
    uint64_t afterWarmUp = 0;
    uint64_t last = 0;
    uint64_t highest = 0;
    double percent = 0.0;
};

struct SoakRule {
    const char* name = "";
    bool held = true;
    // The figure against its limit, for the report and the closing line.
    std::string detail;
};

struct SoakVerdict {
    std::vector<SoakRule> rules;
    MemoryDrift memory;
    bool Held() const;
    // "held" or the names of the broken rules, with their figures.
    std::string ToText() const;
};

inline constexpr double kMostCycleSeconds = 60.0;
inline constexpr double kFlatMemoryShare = 0.05;
inline constexpr double kMemoryWarmUpMinutes = 60.0;
inline constexpr double kLeastJudgedMemoryMinutes = 120.0;

MemoryDrift MeasureMemoryDrift(const std::vector<uint64_t>& samples, double gameMinutes);
SoakVerdict CheckSoakRules(const SoakFigures& figures);

}  // namespace content
