// The economy plot read back with an XML parser, as a browser would: it parses, holds the four series with
// one finite point per sample, the course changes and the axes' names, and keeps its title as written.
#include "content/EconomyPlot.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace content {
namespace {

// One course change label as drawn: x and y come from the text element's attributes, and the text
// is filled in afterwards as the parser delivers it.
struct Label {
    double x = 0.0, y = 0.0;
    std::string text;
};

// Serves as both the result of Parse and the state its callbacks share: inLabel and inTitle say
// where the character data arriving next belongs.
struct Parsed {
    bool ok = false;
    std::string error;
    std::map<std::string, std::string> pointsById;
    int courseChanges = 0;
    std::vector<Label> labels;
    bool inLabel = false;
    std::string title;
    std::string texts;
    int depth = 0;
    bool inTitle = false;
};

// Runs the whole SVG through expat in one call. The start handler collects lines, points and label
// positions, the character handler adds text to whichever element is open, and malformed input
// comes back as ok == false with a message.
Parsed Parse(const std::string& svg) {
    Parsed p;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    // The handlers are plain C callbacks and cannot capture, so they reach `p` through this
    // pointer. They run inside XML_Parse, while `p` is still alive.
    XML_SetUserData(parser, &p);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto& q = *static_cast<Parsed*>(data);
            const std::string element = name;
            std::map<std::string, std::string> a;
            // Expat passes attributes as alternating names and values ended by a null pointer,
            // hence the step of two.
            for (int i = 0; attributes[i]; i += 2)
                a[attributes[i]] = attributes[i + 1];
            if (element == "polyline" && a.count("id"))
                q.pointsById[a["id"]] = a["points"];
            // Looking up a missing class gives an empty string, so a line without one is simply
            // not counted.
            if (element == "line" && a["class"] == "course-change")
                ++q.courseChanges;
            // Set anew at each start tag, so text inside an element nested in a label would not be
            // taken for the label's own.
            q.inLabel = element == "text" && a["class"] == "course-change-label";
            if (q.inLabel)
                q.labels.push_back({std::stod(a["x"]), std::stod(a["y"]), ""});
            q.inTitle = element == "title";
        },
        [](void* data, const XML_Char*) {
            auto& q = *static_cast<Parsed*>(data);
            q.inTitle = false;
            q.inLabel = false;
        });
    // Expat may hand over one run of text in several pieces, and they are not null-terminated, so
    // each piece is appended by its length.
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        auto& q = *static_cast<Parsed*>(data);
        if (q.inLabel)
            q.labels.back().text.append(text, size_t(length));
        (q.inTitle ? q.title : q.texts).append(text, size_t(length));
        // The line break keeps the text of neighbouring elements from running together, which
        // could otherwise form a name the tests search for.
        if (!q.inTitle)
            q.texts += '\n';
    });
    // XML_TRUE marks this as the last piece of input, so elements still open at the end count as
    // an error.
    p.ok = XML_Parse(parser, svg.data(), int(svg.size()), XML_TRUE) == XML_STATUS_OK;
    if (!p.ok)
        p.error = XML_ErrorString(XML_GetErrorCode(parser)) + std::string(" at line ") +
                  std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return p;
}

// The points of a polyline; false when one of them is not two finite numbers.
bool ReadPoints(const std::string& text, std::vector<std::pair<double, double>>& points) {
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        const size_t comma = pair.find(',');
        if (comma == std::string::npos)
            return false;
        char* end = nullptr;
        const double x = std::strtod(pair.c_str(), &end);
        // Reuses `end`, so the check below looks at where the second number stopped: \"3,4\" ends
        // at the terminator and passes, while \"3,4x\" stops at the x and fails. The finiteness
        // test is needed because strtod also accepts \"nan\" and \"inf\".
        const double y = std::strtod(pair.c_str() + comma + 1, &end);
        if (!std::isfinite(x) || !std::isfinite(y) || *end != '\0')
            return false;
        points.emplace_back(x, y);
    }
    return true;
}

// Twelve samples make a minute: sample 24 lies at 2.0 minutes with a wallet of 700, an income of
// 180 and 8 as its fourth value. The last value steps from 0 to 1 once, halfway through; for 240
// samples that is sample 120, at minute 10.
std::vector<EconomySample> Samples(int count) {
    std::vector<EconomySample> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back({float(i) / 12.0f, 100.0f + 25.0f * float(i), 60.0f * float(i % 7), i / 3,
                           i < count / 2 ? 0 : 1});
    return samples;
}

TEST(EconomyPlotTest, ThePlotParsesAndHoldsTheFourSeriesWithAFinitePointPerSample) {
    const std::vector<EconomySample> samples = Samples(240);
    const Parsed p = Parse(EconomyPlotSvg(samples, {{0.0, 0}, {10.0, 1}}, "seed 7"));
    ASSERT_TRUE(p.ok) << p.error;
    for (const char* id : {"wallet", "income-per-minute", "run-score", "course-level"}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(p.pointsById.count(id), 1u);
        std::vector<std::pair<double, double>> points;
        ASSERT_TRUE(ReadPoints(p.pointsById.at(id), points));
        // The level is drawn in steps: one more point where it changes.
        EXPECT_EQ(points.size(), samples.size() + (std::string(id) == "course-level" ? 1 : 0));
        // Equal x values are allowed, since a step in the level may go straight up.
        for (size_t i = 1; i < points.size(); ++i)
            EXPECT_GE(points[i].first, points[i - 1].first) << "time runs left to right";
    }
    // Two changes in four panels make eight lines; the change at minute 0 is drawn too.
    EXPECT_EQ(p.courseChanges, 4 * 2) << "each course change in each of the four panels";
    for (const char* name :
         {"wallet (money)", "income per minute", "run score (coins)", "course level", "game minutes"})
        EXPECT_NE(p.texts.find(name), std::string::npos) << name;
}

// Two labels of one panel overlap when they share a baseline and their text boxes meet; at the plot's 10
// units a character of "level N" is at least 5 units wide.
bool Overlap(const Label& a, const Label& b) {
    // A seven-character \"level 1\" counts as 35 units wide, so at x = 100 it reaches 135: a
    // neighbour on the same baseline overlaps it at 130 but not at 135, where the boxes merely
    // touch.
    constexpr double kCharWidth = 5.0;
    constexpr double kHeight = 10.0;
    const double aRight = a.x + kCharWidth * double(a.text.size());
    const double bRight = b.x + kCharWidth * double(b.text.size());
    return std::fabs(a.y - b.y) < kHeight && a.x < bRight && b.x < aRight;
}

TEST(EconomyPlotTest, CourseChangeLabelsNeverOverlapAndOnlyThoseWithoutRoomAreLeftOut) {
    // Times are in minutes, so 0.05 is three seconds. The six changes of the burst fall within 15
    // seconds and are expected to yield three labels per panel.
    const struct Case {
        const char* name;
        std::vector<CourseChange> changes;
        size_t labelsPerPanel;  // how many of them are labelled
    } cases[] = {
        {"changes far apart all get a label", {{5.0, 1}, {15.0, 2}, {25.0, 3}}, 3},
        {"two changes a few seconds apart are staggered", {{10.0, 1}, {10.1, 2}}, 2},
        {"a burst of changes fills the rows and leaves the rest out",
         {{10.0, 1}, {10.05, 2}, {10.1, 3}, {10.15, 4}, {10.2, 5}, {10.25, 6}},
         3},
        {"out of order in the list, still placed left to right", {{20.0, 3}, {10.0, 1}, {10.1, 2}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 360 samples reach to just under 30 minutes, so the latest change, at minute 25, lies
        // inside the plotted time.
        const Parsed p = Parse(EconomyPlotSvg(Samples(360), c.changes, "labels"));
        ASSERT_TRUE(p.ok) << p.error;
        // Leaving out a label must not remove its line: the burst has 24 lines but 12 labels.
        EXPECT_EQ(p.courseChanges, int(4 * c.changes.size())) << "every change keeps its line";
        EXPECT_EQ(p.labels.size(), 4 * c.labelsPerPanel);
        for (size_t i = 0; i < p.labels.size(); ++i) {
            for (size_t j = i + 1; j < p.labels.size(); ++j)
                EXPECT_FALSE(Overlap(p.labels[i], p.labels[j]))
                    << p.labels[i].text << " at " << p.labels[i].x << "," << p.labels[i].y << " and "
                    << p.labels[j].text << " at " << p.labels[j].x << "," << p.labels[j].y;
        }
    }
}

TEST(EconomyPlotTest, TextIsEscapedAndValuesThatAreNotNumbersAreLeftOut) {
    std::vector<EconomySample> samples = Samples(20);
    // The two bad values sit in different series and different samples, so each series must lose
    // just its own point, 19 of 20 remaining.
    samples[5].wallet = std::nanf("");
    samples[6].incomePerMinute = INFINITY;
    // XML 1.0 does not allow the character \\x01 even when escaped, so a question mark is expected
    // in its place. The parser turns the entities back into characters, which is why the rest must
    // match the title as written.
    const std::string title = "seed <7> & \"the\" 'run'\x01";
    const Parsed p = Parse(EconomyPlotSvg(samples, {{std::nan(""), 3}}, title));
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.title, "seed <7> & \"the\" 'run'?");
    std::vector<std::pair<double, double>> wallet, income;
    ASSERT_TRUE(ReadPoints(p.pointsById.at("wallet"), wallet));
    ASSERT_TRUE(ReadPoints(p.pointsById.at("income-per-minute"), income));
    EXPECT_EQ(wallet.size(), samples.size() - 1);
    EXPECT_EQ(income.size(), samples.size() - 1);
    EXPECT_EQ(p.courseChanges, 0);
}

TEST(EconomyPlotTest, AnEmptyRunStillDrawsItsAxes) {
    const Parsed p = Parse(EconomyPlotSvg({}, {}, "nothing yet"));
    ASSERT_TRUE(p.ok) << p.error;
    // All four polylines must be present even with no samples to put in them.
    EXPECT_EQ(p.pointsById.size(), 4u);
    EXPECT_NE(p.texts.find("game minutes"), std::string::npos);
}

TEST(EconomyPlotTest, EscapeXmlWritesTheFiveMarkupCharactersAsEntities) {
    // \"<g>\" also guards against escaping twice: the ampersand of an entity just written must not
    // become &amp; in turn. A tab is a legal character and passes through unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},      {"a&b", "a&amp;b"},         {"<g>", "&lt;g&gt;"},
        {"\"'", "&quot;&apos;"}, {"tab\there", "tab\there"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeXml(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace content
