/*
 * Checks the JSON text of a course save in both directions: how a float is spelled, what Write
 * produces from money, ids and positions, and how Read sorts arbitrary text into an outcome plus
 * whatever can be kept. No file or scene is involved; text goes straight from Write to Read, or
 * from a literal into either check. Ids and positions are parallel lists, so a hazard that is
 * refused must vanish from both. Where a single value is refused, the tests hold a log capture
 * during the call and look for the message that names it.
 */
#include "game/SaveLoad/CourseSaveText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace KestroGames {
namespace {

using CourseSaveText::Outcome;

TEST(CourseSaveTextTest, FloatsAreTheirShortestExactFormWithAPointOnWholeNumbers) {
    struct Case {
        float value;
        const char* text;
    };
    // The table covers the edges of the format. A whole number gains ".0", but a form with an
    // exponent is left as it is. 16777216 is 2 to the 24th, where floats stop holding every whole
    // number. The smallest denormal is about 1.4e-45, yet "1e-45" is enough to read back to it,
    // while a third needs all eight digits.
    const Case cases[] = {
        {250.0f, "250.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-2.0f, "-2.0"},
        {1.5f, "1.5"},
        {6.25f, "6.25"},
        {0.1f, "0.1"},
        {-4.5f, "-4.5"},
        {16777216.0f, "16777216.0"},
        {1.5e10f, "1.5e+10"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, because AppendFloat adds to what is already there.
        std::string out;
        EXPECT_TRUE(CourseSaveText::AppendFloat(out, c.value));
        EXPECT_EQ(out, c.text);
    }
}

TEST(CourseSaveTextTest, EveryWrittenFloatReadsBackToTheSameFloat) {
    ty::Random random(7);
    for (int i = 0; i < 20000; ++i) {
        uint32_t bits = 0;
        // Builds the float from four random bytes rather than from a range of values, so that both
        // signs and very large, tiny and denormal magnitudes turn up.
        for (int b = 0; b < 4; ++b)
            bits = (bits << 8) | uint32_t(random.Range(0, 256));
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Patterns whose exponent bits are all ones are infinities or NaN, which have no JSON form
        // and are tested separately below.
        if (!std::isfinite(value))
            continue;
        std::string out;
        CourseSaveText::AppendFloat(out, value);
        const nlohmann::json parsed = nlohmann::json::parse(out, nullptr, false);
        // The parser calls a number a float only if it has a point or an exponent; a bare "2"
        // would come back as an integer and fail here.
        ASSERT_TRUE(parsed.is_number_float()) << out;
        // The text is read as a double and then narrowed, and must still land on the very same
        // float.
        EXPECT_EQ(float(parsed.get<double>()), value) << out;
    }
}

TEST(CourseSaveTextTest, ValuesWithNoJsonFormAreNeverWritten) {
    for (float bad :
         {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        std::string out;
        EXPECT_FALSE(CourseSaveText::AppendFloat(out, bad));
        // A refused value still appends "0.0", so the surrounding text stays valid JSON even if
        // the caller ignores the result.
        EXPECT_EQ(out, "0.0");
    }
    ty::LogCapture log;
    std::string text;
    const float inf = std::numeric_limits<float>::infinity();
    // The second position holds an infinity, so hazard 1 is dropped together with its id 2. Ids 1
    // and 3 stay paired with their own positions, and the NaN wallet is written as 0.0.
    CourseSaveText::Write(text, std::nanf(""), {1, 2, 3}, {{0, 1, 2}, {0, inf, 2}, {0, 5, 6}});
    EXPECT_EQ(
        text,
        R"({"0":{"money":0.0},"1":{"Item1":[1,3],"Item2":[{"x":0.0,"y":1.0,"z":2.0},{"x":0.0,"y":5.0,"z":6.0}]}})");
    EXPECT_TRUE(log.ContainsAt(ty::LogLevel::Error, "hazard 1 (id 2)"));
    EXPECT_TRUE(log.ContainsAt(ty::LogLevel::Error, "the wallet holds nan"));

    // The string still holds the previous save, so this also shows that Write replaces the text
    // instead of appending. With two ids and one position, only the first pair is written.
    CourseSaveText::Write(text, 1.0f, {1, 2}, {{0, 1, 2}});
    EXPECT_EQ(text, R"({"0":{"money":1.0},"1":{"Item1":[1],"Item2":[{"x":0.0,"y":1.0,"z":2.0}]}})");
    EXPECT_TRUE(log.ContainsAt(ty::LogLevel::Error, "2 hazard ids but 1 positions"));
}

TEST(CourseSaveTextTest, WhatIsWrittenReadsBack) {
    std::string text;
    const std::vector<int> ids = {3, 0, 2147483647, -5};
    const std::vector<SerializableVector3> at = {
        {0, -2, 1.5f}, {0, -4.5f, 6.25f}, {0.1f, 1e-7f, -3.3f}, {0, 0, 0}};
    // Near 1e9 neighbouring floats are 64 apart, so this amount is the very next float after 1e9
    // and would be lost if too few digits were written. The ids include the largest int and a
    // negative one, which must pass through unchanged.
    CourseSaveText::Write(text, 1.0e9f + 64.0f, ids, at);
    const CourseSaveText::ReadResult read = CourseSaveText::Read(text, "save", CourseBounds{});
    EXPECT_EQ(read.outcome, Outcome::Read);
    EXPECT_EQ(read.save.money, 1.0e9f + 64.0f);
    EXPECT_EQ(read.save.ids, ids);
    EXPECT_EQ(read.save.positions, at);
}

TEST(CourseSaveTextTest, ReadingSortsTextIntoCoursesPrefixesAndNonsense) {
    struct Case {
        const char* name;
        const char* text;
        Outcome outcome;
        // Empty when the money is absent or unusable, which keeps that case apart from a wallet of
        // zero.
        std::optional<float> money;
        std::vector<int> ids;
        const char* logged;  // a warning that names the problem, or empty
    };
    // Deep enough to exhaust the stack of code that recurses once per level. The string must
    // outlive the table, which keeps only a pointer into it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Damage is contained as narrowly as possible. Bad money leaves the outcome at Read with no
    // amount, and a bad hazard is skipped while its neighbours stay. Lists of different lengths
    // keep the common prefix: three ids and one position give just id 3. The id 4294967296 is 2 to
    // the 32nd, which would wrap to 0 in a 32-bit int, and 1e39 fits a double but not a float.
    const Case cases[] = {
        {"the example",
         R"({"0":{"money":250.0},"1":{"Item1":[3,0],"Item2":[{"x":0,"y":-2,"z":1.5},{"x":0,"y":-4.5,"z":6.25}]}})",
         Outcome::Read,
         250.0f,
         {3, 0},
         ""},
        {"spaces and other members are fine",
         R"( { "1" : { "Item2":[], "Item1":[] , "more":1}, "0":{"money":3}, "2":[] } )",
         Outcome::Read,
         3.0f,
         {},
         ""},
        {"not JSON",
         "{\"0\":{\"money\":250.0},\"1\":{\"Item1\":[3,0],\"Item2\":[{\"x\":0.0",
         Outcome::NotASave,
         std::nullopt,
         {},
         ""},
        {"empty", "", Outcome::NotASave, std::nullopt, {}, ""},
        {"a list", "[1,2]", Outcome::NotASave, std::nullopt, {}, ""},
        {"nested 100000 deep", deep.c_str(), Outcome::NotASave, std::nullopt, {}, ""},
        {"no course", R"({"0":{"money":1.0}})", Outcome::NotASave, std::nullopt, {}, ""},
        {"a course of numbers",
         R"({"0":{"money":1.0},"1":{"Item1":3,"Item2":[]}})",
         Outcome::NotASave,
         std::nullopt,
         {},
         ""},
        {"lists of different lengths",
         R"({"0":{"money":1.0},"1":{"Item1":[3,0,4],"Item2":[{"x":0,"y":1,"z":2}]}})",
         Outcome::LengthsDiffer,
         1.0f,
         {3},
         ""},
        {"money too big for a float",
         R"({"0":{"money":1e39},"1":{"Item1":[],"Item2":[]}})",
         Outcome::Read,
         std::nullopt,
         {},
         "\"money\""},
        {"money as text",
         R"({"0":{"money":"lots"},"1":{"Item1":[],"Item2":[]}})",
         Outcome::Read,
         std::nullopt,
         {},
         "\"money\""},
        {"an id that is not whole",
         R"({"0":{"money":1},"1":{"Item1":[2.5,1],"Item2":[{"x":0,"y":1,"z":2},{"x":0,"y":1,"z":3}]}})",
         Outcome::Read,
         1.0f,
         {1},
         "hazard 0: the id is"},
        {"an id past int",
         R"({"0":{"money":1},"1":{"Item1":[4294967296],"Item2":[{"x":0,"y":1,"z":2}]}})",
         Outcome::Read,
         1.0f,
         {},
         "hazard 0: the id is"},
        {"a position past float",
         R"({"0":{"money":1},"1":{"Item1":[1,2],"Item2":[{"x":0,"y":1e39,"z":2},{"x":0,"y":1,"z":3}]}})",
         Outcome::Read,
         1.0f,
         {2},
         "hazard 0 (id 1): the position is not three finite numbers"},
        {"a position missing z",
         R"({"0":{"money":1},"1":{"Item1":[1],"Item2":[{"x":0,"y":1}]}})",
         Outcome::Read,
         1.0f,
         {},
         "\"z\" missing"},
        {"a position that is a number",
         R"({"0":{"money":1},"1":{"Item1":[1],"Item2":[7]}})",
         Outcome::Read,
         1.0f,
         {},
         "hazard 0 (id 1)"},
        {"a position far off the course",
         R"({"0":{"money":1},"1":{"Item1":[1,2],"Item2":[{"x":0,"y":-20000,"z":2},{"x":0,"y":1,"z":3}]}})",
         Outcome::Read,
         1.0f,
         {2},
         "outside the course"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ty::LogCapture log;
        const CourseSaveText::ReadResult read = CourseSaveText::Read(c.text, "save_1.json", CourseBounds{});
        EXPECT_EQ(read.outcome, c.outcome) << read.problem;
        EXPECT_EQ(read.save.money, c.money);
        EXPECT_EQ(read.save.ids, c.ids);
        // Holds for every outcome, so a caller can index both lists together even after a failed
        // read.
        EXPECT_EQ(read.save.positions.size(), read.save.ids.size());
        if (c.outcome != Outcome::Read) {
            EXPECT_FALSE(read.problem.empty());
        }
        // An empty expectation skips the log check. Otherwise the warning must name the problem,
        // and the log must also carry the file name that was passed to Read.
        if (*c.logged) {
            EXPECT_TRUE(log.ContainsAt(ty::LogLevel::Warning, c.logged));
            EXPECT_TRUE(log.Contains("save_1.json"));
        }
    }
}

}  // namespace
}  // namespace KestroGames
