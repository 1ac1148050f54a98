// AutoplayProgress: the line an autoplay run keeps on the terminal — game minutes done of the planned,
// the speed as a multiple of real time and the course. On a terminal it is rewritten in place (a carriage
// return, a few times a real second); into a file or a pipe it is a plain line every game minute.
#pragma once

#include <cstdio>
#include <string>

namespace content {

class AutoplayProgress {
  public:
    // Real seconds between two rewrites on a terminal.
    static constexpr double kTerminalSeconds = 0.25;

    AutoplayProgress(std::FILE* out, bool terminal, double plannedMinutes)
        : out_(out), terminal_(terminal), plannedMinutes_(plannedMinutes) {}

    static std::string Line(double doneMinutes, double plannedMinutes, double speed,
                            const std::string& course);

    // Whether a line is due now (and, when it is, the next one is counted from here). Ask first, so the
    // course's name is put together only for a line that is printed.
    bool Due(double gameSeconds, double wallSeconds);
    void Print(double gameSeconds, double wallSeconds, const std::string& course);
    // Ends the rewritten line, so what follows starts on a line of its own.
    void Close();

  private:
    std::FILE* out_;
    bool terminal_;
    double plannedMinutes_;
    double nextWall_ = 0.0;
    double nextGameMinute_ = 1.0;
    bool printed_ = false;
};

}  // namespace content
