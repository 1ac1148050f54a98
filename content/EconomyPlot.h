// EconomyPlot: an autoplay run as one picture — four panels over the same game-minute axis (the wallet,
// the income per minute, the score of the last finished run, the course level), each with its axis named
// and ticks numbered, the course changes as vertical lines and a title. Each line's "level N" label goes
// into the first of three rows under the panel's top where it overlaps no other; a label with no room in
// any row is left out (its line stays), so a run of quick course changes stays readable. It is a
// self-contained SVG (no scripts, fonts or files of its own beyond the text) that any browser shows; each
// series is a polyline whose id names it: "wallet", "income-per-minute", "run-score", "course-level".
#pragma once

#include <string>
#include <vector>

#include "content/AutoplayRecorder.h"

namespace content {

struct CourseChange {
    double minutes = 0.0;
    int level = 0;
};

std::string EconomyPlotSvg(const std::vector<EconomySample>& samples,
                           const std::vector<CourseChange>& changes, const std::string& title);

// `text` with the five characters XML gives meaning to written as entities.
std::string EscapeXml(const std::string& text);

}  // namespace content
