// The autoplay's progress line: plain lines once a game minute into a file, a line rewritten in place a
// few times a real second on a terminal.
#include "content/AutoplayProgress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace content {
namespace {

// Feeds `frames` frames of 1/60 s at `speed` times real time and returns what was written.
std::string Feed(bool terminal, int frames, double speed) {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    AutoplayProgress progress(out, terminal, 3.0);
    for (int f = 0; f <= frames; ++f) {
        const double game = f / 60.0;
        if (progress.Due(game, game / speed))
            progress.Print(game, game / speed, "course (level 0)");
    }
    progress.Close();
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

size_t Count(const std::string& text, char c) {
    size_t n = 0;
    for (char t : text)
        n += t == c;
    return n;
}

TEST(AutoplayProgressTest, IntoAFileEachGameMinuteIsOnePlainLine) {
    const std::string text = Feed(false, 3 * 3600, 100.0);
    EXPECT_EQ(Count(text, '\n'), 3u) << text;
    EXPECT_EQ(Count(text, '\r'), 0u);
    EXPECT_NE(text.find("autoplay: 1.0 of 3.0 game minutes, 100 x real time, course (level 0)\n"),
              std::string::npos)
        << text;
}

TEST(AutoplayProgressTest, OnATerminalTheLineIsRewrittenInPlaceAndEndedOnce) {
    // Three game minutes at 100 x real time are 1.8 real seconds: a line every quarter second.
    const std::string text = Feed(true, 3 * 3600, 100.0);
    EXPECT_EQ(Count(text, '\r'), 8u) << text;
    EXPECT_EQ(Count(text, '\n'), 1u) << "only the closing line end";
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace content
