/*
 * Measures text and breaks it into lines without drawing anything. Lines() collects what
 * TextLayout::ForEachLine reports, so the tests can compare whole results. Widths are compared
 * with each other rather than with fixed numbers, which keeps the checks independent of the font's
 * exact metrics.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ty {
namespace {

// A wrap width of 0 means no wrapping, so only line breaks in the text split it.
std::vector<std::string> Lines(std::string_view text, float size, float wrap) {
    std::vector<std::string> out;
    // The callback captures nothing; the output list reaches it through the context pointer.
    TextLayout::ForEachLine(
        text, size, false, wrap,
        [](void* context, const TextLine& line, int) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(line.text);
        },
        &out);
    return out;
}

TEST(TextLayoutTest, WidthGrowsWithSizeAndBoldIsWider) {
    float w20 = TextLayout::Measure("1.23k", 20.0f).x;
    float w40 = TextLayout::Measure("1.23k", 40.0f).x;
    EXPECT_GT(w20, 0.0f);
    EXPECT_NEAR(w40, 2.0f * w20, 0.01f * w40);
    EXPECT_GT(TextLayout::Measure("1.23k", 40.0f, true).x, w40);
    // Three lines at 30 × 1.5 = 45 each, 135 in all.
    EXPECT_EQ(TextLayout::Measure("a\nb\nc", 30.0f, false, 0.0f, 1.5f).y, 3 * 45.0f);
}

TEST(TextLayoutTest, WrapsBetweenWordsWithinTheWidth) {
    const float size = 40.0f;
    // One unit of slack keeps rounding from pushing "more" onto the next line.
    float wrap = TextLayout::LineWidth("Buy more", size, false) + 1.0f;
    EXPECT_EQ(Lines("Buy more hazards now", size, wrap),
              (std::vector<std::string>{"Buy more", "hazards", "now"}));
    for (const std::string& line : Lines("Buy more hazards now", size, wrap))
        EXPECT_LE(TextLayout::LineWidth(line, size, false), wrap);
    EXPECT_EQ(Lines("Level\nwon", size, 0.0f), (std::vector<std::string>{"Level", "won"}));
    EXPECT_EQ(Lines("trailing   ", size, 0.0f), (std::vector<std::string>{"trailing"}));
    // A word wider than the box still shows, broken over lines, and the loop ends.
    std::vector<std::string> broken = Lines("Supercalifragilistic", size, 30.0f);
    EXPECT_GT(broken.size(), 1u);
    // Joining the pieces shows that no letter was lost, doubled or replaced by a hyphen.
    std::string joined;
    for (const std::string& s : broken)
        joined += s;
    EXPECT_EQ(joined, "Supercalifragilistic");
}

}  // namespace
}  // namespace ty
