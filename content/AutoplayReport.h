// AutoplayReport: the recorder's figures as the report's "autoplay" object — per course visited (when it
// opened, the minutes it took to the next course, the hazards bought by kind, the machines' levels, the
// income per minute, the coins per run), the plans' actions, the soak figures and rules, and apart from
// them, under "memory", what differs between two runs of the same seed (resident memory); the closing line
// of a run; and the course changes the plot draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/AutoplayRecorder.h"
#include "content/EconomyPlot.h"
#include "content/SoakRules.h"

namespace content {

SoakFigures SoakFiguresOf(const AutoplayRecorder& recorder, double gameMinutes);
std::vector<CourseChange> CourseChangesOf(const AutoplayRecorder& recorder);

// `report` is a JSON object (RunSummary::ToJson's text); the same with "autoplay" added, or nothing when
// `report` is no JSON object.
std::string AddAutoplayToReport(const std::string& report, const AutoplayRecorder& recorder,
                                const SoakVerdict& verdict, uint64_t seed, double gameMinutes);

// One line: minutes, speed, courses, the wallet, the soak figures and the verdict.
std::string AutoplayClosingLine(const AutoplayRecorder& recorder, const SoakVerdict& verdict,
                                double gameMinutes, double wallSeconds);

}  // namespace content
