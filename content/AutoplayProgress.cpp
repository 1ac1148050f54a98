/*
 * Formats and prints the progress line of a run and decides when the next one is due. Only Due
 * moves the deadlines, by real time on a terminal and by game time otherwise, so a caller that
 * prints without asking it gets no pacing.
 */
#include "content/AutoplayProgress.h"

namespace content {

std::string AutoplayProgress::Line(double doneMinutes, double plannedMinutes, double speed,
                                   const std::string& course) {
    char text[256];
    std::snprintf(text, sizeof text, "autoplay: %.1f of %.1f game minutes, %.0f x real time, %s", doneMinutes,
                  plannedMinutes, speed, course.c_str());
    return text;
}

void AutoplayProgress::Print(double gameSeconds, double wallSeconds, const std::string& course) {
    // With no real time passed the speed shows as 0 instead of dividing by zero; 600 game seconds
    // in 5 real ones show as 10.0 minutes at 120 x.
    const std::string line = Line(gameSeconds / 60.0, plannedMinutes_,
                                  wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0, course);
    if (terminal_)
        // Spaces clear what a longer line left behind.
        std::fprintf(out_, "\r%-100s", line.c_str());
    else
        std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
    printed_ = true;
}

bool AutoplayProgress::Due(double gameSeconds, double wallSeconds) {
    if (terminal_) {
        if (wallSeconds < nextWall_)
            return false;
        nextWall_ = wallSeconds + kTerminalSeconds;
        return true;
    }
    if (gameSeconds < nextGameMinute_ * 60.0)
        return false;
    // Skips minutes that passed unseen: at 190 s with minute 1 next, the loop stops at 4, so one
    // line is due, not three.
    while (nextGameMinute_ * 60.0 <= gameSeconds)
        nextGameMinute_ += 1.0;
    return true;
}

void AutoplayProgress::Close() {
    if (terminal_ && printed_)
        std::fprintf(out_, "\n");
}

}  // namespace content
