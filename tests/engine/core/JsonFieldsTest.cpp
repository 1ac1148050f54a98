/*
 * Checks reading typed fields out of JSON that may hold anything. A read ends as Read, Missing or
 * Refused, and only Read may change the caller's variable, so the tests preset a default and look
 * at it afterwards. Refusals must be logged with the place they occurred, while missing fields
 * stay silent. The later cases go to the edges of the number types and to values too large or too
 * deep to print whole.
 */
#include "engine/core/JsonFields.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace ty {
namespace {

using JsonFields::Outcome;
using nlohmann::json;

constexpr JsonFields::Place kPlace{"data/test.json", "entry 2"};

// The text is pasted into an object as the value of "v", so a row can hold any JSON value, not
// just a number.
struct NumberCase {
    const char* field;  // the JSON text of "v"
    Outcome floatOutcome;
    Outcome uintOutcome;
};

// One table for the float field (range 0..1) and the unsigned 32-bit field (range 0..10000).
const NumberCase kNumberCases[] = {
    {"0.5", Outcome::Read, Outcome::Refused},  // not whole
    {"1", Outcome::Read, Outcome::Read},
    {"40.0", Outcome::Refused, Outcome::Read},  // a whole float is a whole number
    {"-0.25", Outcome::Refused, Outcome::Refused},
    {"50", Outcome::Refused, Outcome::Read},
    {"1e10", Outcome::Refused, Outcome::Refused},
    {"1e300", Outcome::Refused, Outcome::Refused},
    {"18446744073709551615", Outcome::Refused, Outcome::Refused},  // 2^64 − 1 must not wrap
    {"-9223372036854775808", Outcome::Refused, Outcome::Refused},
    {"\"1\"", Outcome::Refused, Outcome::Refused},
    {"true", Outcome::Refused, Outcome::Refused},
    {"null", Outcome::Refused, Outcome::Refused},
    {"[1]", Outcome::Refused, Outcome::Refused},
    {"{}", Outcome::Refused, Outcome::Refused},
};

TEST(JsonFieldsTest, NumbersOfTheWrongTypeOrOutsideTheirRangeAreRefusedAndTheDefaultStays) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.field);
        const json object = json::parse(std::string("{\"v\": ") + c.field + "}");
        LogCapture capture;
        // Both defaults lie within their ranges and match no value in the table, so a refused
        // value that was stored anyway would be noticed.
        float strength = 0.75f;
        uint32_t milliseconds = 7;
        EXPECT_EQ(JsonFields::ReadNumber(object, "v", strength, {0.0, 1.0}, kPlace), c.floatOutcome);
        EXPECT_EQ(JsonFields::ReadNumber(object, "v", milliseconds, {0.0, 10000.0}, kPlace), c.uintOutcome);
        if (c.floatOutcome == Outcome::Refused) {
            EXPECT_EQ(strength, 0.75f);
        }
        if (c.uintOutcome == Outcome::Refused) {
            EXPECT_EQ(milliseconds, 7u);
        }
        // Each refusal must log exactly one message. "40.0" is refused only by the float field,
        // giving 1; "null" is refused by both, giving 2; "1" gives 0.
        const int refusals = int(c.floatOutcome == Outcome::Refused) + int(c.uintOutcome == Outcome::Refused);
        EXPECT_EQ(capture.Count("data/test.json: entry 2: \"v\" is "), refusals);
    }
}

TEST(JsonFieldsTest, ANumberFiniteAsADoubleButNotAsAFloatIsRefused) {
    const json object = json::parse(R"({"v": 1e300})");
    double wide = 0.0;
    float narrow = 3.0f;
    EXPECT_EQ(JsonFields::ReadNumber(object, "v", wide, {-1e308, 1e308}, kPlace), Outcome::Read);
    // The range lets 1e300 through, so only the limit of float itself, about 3.4e38, can refuse
    // it.
    EXPECT_EQ(JsonFields::ReadNumber(object, "v", narrow, {-1e308, 1e308}, kPlace), Outcome::Refused);
    EXPECT_EQ(narrow, 3.0f);
}

TEST(JsonFieldsTest, AnIntegerFieldTakesAllOfItsTypeAndNothingBeyond) {
    const json object = json::parse(R"({"max": 9223372036854775807, "min": -9223372036854775808,
        "over": 9223372036854775808, "float": 9.3e18, "int": 2147483647, "intOver": 2147483648})");
    // Wider than every integer type used here, so whatever is refused below is refused by the
    // limits of the type, not by the range.
    constexpr JsonFields::Range kEverything{-1e19, 1e19};
    int64_t big = 0;
    EXPECT_EQ(JsonFields::ReadNumber(object, "max", big, kEverything, kPlace), Outcome::Read);
    // The largest int64 has no exact double; passing through one would round it up to 2^63, which
    // no longer fits. An exact match shows that integers keep their full precision.
    EXPECT_EQ(big, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(JsonFields::ReadNumber(object, "min", big, kEverything, kPlace), Outcome::Read);
    EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
    big = 5;
    // 9223372036854775808 is 2^63, one more than int64 can hold, though it still fits an unsigned
    // 64-bit number.
    EXPECT_EQ(JsonFields::ReadNumber(object, "over", big, kEverything, kPlace), Outcome::Refused);
    // 9.3e18 as a float is beyond int64: converting it would be undefined.
    EXPECT_EQ(JsonFields::ReadNumber(object, "float", big, kEverything, kPlace), Outcome::Refused);
    EXPECT_EQ(big, 5);
    int small = 0;
    EXPECT_EQ(JsonFields::ReadNumber(object, "int", small, kEverything, kPlace), Outcome::Read);
    EXPECT_EQ(small, 2147483647);
    EXPECT_EQ(JsonFields::ReadNumber(object, "intOver", small, kEverything, kPlace), Outcome::Refused);
    uint32_t unsignedField = 1;
    EXPECT_EQ(JsonFields::ReadNumber(object, "min", unsignedField, kEverything, kPlace), Outcome::Refused);
    EXPECT_EQ(unsignedField, 1u);
}

TEST(JsonFieldsTest, MissingFieldsAreQuietAndTextsAndSwitchesAreChecked) {
    const json object = json::parse(R"({"name": "Hammer", "long": "abcdefghijkl", "on": 1, "off": false})");
    LogCapture capture;
    std::string name = "default";
    bool on = true;
    EXPECT_EQ(JsonFields::ReadText(object, "none", name, 8, kPlace), Outcome::Missing);
    EXPECT_EQ(JsonFields::ReadSwitch(object, "none", on, kPlace), Outcome::Missing);
    EXPECT_TRUE(capture.Entries().empty());
    // The limit of 8 refuses the 12 characters of "long" but lets the 6 of "Hammer" through.
    EXPECT_EQ(JsonFields::ReadText(object, "long", name, 8, kPlace), Outcome::Refused);
    EXPECT_EQ(JsonFields::ReadText(object, "on", name, 8, kPlace), Outcome::Refused);
    EXPECT_EQ(name, "default");
    EXPECT_EQ(JsonFields::ReadText(object, "name", name, 8, kPlace), Outcome::Read);
    EXPECT_EQ(name, "Hammer");
    // The number 1 does not count as true; a switch takes only a JSON boolean.
    EXPECT_EQ(JsonFields::ReadSwitch(object, "on", on, kPlace), Outcome::Refused);
    EXPECT_EQ(JsonFields::ReadSwitch(object, "off", on, kPlace), Outcome::Read);
    EXPECT_FALSE(on);
    // A field of something that is not an object is simply not there.
    EXPECT_EQ(JsonFields::ReadSwitch(json::array(), "off", on, kPlace), Outcome::Missing);
}

TEST(JsonFieldsTest, MessagesDescribeValuesBrieflyHoweverLargeOrDeep) {
    // Deep enough to overflow the stack of a recursive printer.
    const std::string deep = "{\"v\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // With exceptions turned off, a failed parse returns a discarded value, which the next line
    // rules out before the nesting is put to use.
    const json nested = json::parse(deep, nullptr, false);
    ASSERT_FALSE(nested.is_discarded());
    LogCapture capture;
    float v = 1.0f;
    EXPECT_EQ(JsonFields::ReadNumber(nested, "v", v, {0.0, 1.0}, kPlace), Outcome::Refused);
    // The count covers only the outermost list, which holds a single value, the next list;
    // describing it needs no descent into the other levels.
    EXPECT_TRUE(capture.Contains("\"v\" is a list of 1 values"));

    const json longText = {{"v", std::string(100000, 'x')}, {std::string(5000, 'k'), 1}};
    // Drops the message from the nested value so that exactly the two refusals below are counted.
    capture.Clear();
    std::string text;
    EXPECT_EQ(JsonFields::ReadText(longText, "v", text, 64, kPlace), Outcome::Refused);
    // The value 1 lies outside 2 to 3, which forces a message about a field whose name alone has
    // 5000 characters. Names must therefore be shortened as well as values to stay under 300.
    EXPECT_EQ(JsonFields::ReadNumber(longText, std::string(5000, 'k'), v, {2.0, 3.0}, kPlace),
              Outcome::Refused);
    ASSERT_EQ(capture.Entries().size(), 2u);
    for (const LogEntry& e : capture.Entries())
        EXPECT_LT(e.text.size(), 300u) << e.text.substr(0, 300);
}

}  // namespace
}  // namespace ty
