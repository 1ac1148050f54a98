// The echoed address becomes part of a web address, so only a plain IPv4 or IPv6 address may pass.
#include "game/Services/EchoedAddress.h"

#include <gtest/gtest.h>

#include "game/Services/IpApiData.h"

namespace {

// Checks two readers of text that comes from outside the game. ParseEchoedAddress trims white
// space, accepts a body only if all that remains is one IP address, and returns it in canonical
// form, so 2001:DB8:0:0:0:0:0:1 becomes 2001:db8::1; otherwise its result is empty.
// IpApiData::CreateFromJSON has no such failure result: input it cannot use leaves in_eu empty.
TEST(EchoedAddressTest, OnlyAnIpAddressPassesAndInItsCanonicalForm) {
    const struct {
        const char* body;
        const char* address;  // null: refused
    } cases[] = {
        {"203.0.113.7", "203.0.113.7"},
        {"  203.0.113.7\r\n", "203.0.113.7"},
        {"2001:DB8:0:0:0:0:0:1\n", "2001:db8::1"},
        {"::ffff:1.2.3.4", "::ffff:1.2.3.4"},
        {"1.2.3.4/../x", nullptr},
        {"evil.com/", nullptr},
        {"evil.com", nullptr},
        {"1.2.3.4?x=1", nullptr},
        {"1.2.3.4 5.6.7.8", nullptr},
        {"1.2.3", nullptr},
        {"256.1.1.1", nullptr},
        {"01.2.3.4", nullptr},
        {"[2001:db8::1]", nullptr},
        {"2001:db8::1%eth0", nullptr},
        {"", nullptr},
        {"\n", nullptr},
        {"<html>1.2.3.4</html>", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto parsed = ParseEchoedAddress(c.body);
        if (c.address) {
            ASSERT_TRUE(parsed);
            EXPECT_EQ(*parsed, c.address);
        } else {
            EXPECT_FALSE(parsed) << *parsed;
        }
    }
    EXPECT_FALSE(ParseEchoedAddress(std::string(300, '1')));
    // The explicit length of 10 keeps the NUL and the /x behind it in the view. A parser that
    // stopped at the NUL would accept 1.2.3.4.
    EXPECT_FALSE(ParseEchoedAddress(std::string_view("1.2.3.4\0/x", 10)));
}

TEST(IpApiDataTest, InEuReadsAsTextWhateverTheAnswerHeldIt) {
    // A JSON boolean and a string both read as text, with the string's case kept. Numbers and null
    // give an empty text, and so does a cut-off object, even though in_eu came before the cut.
    const struct {
        const char* json;
        const char* inEu;
    } cases[] = {
        {R"({"in_eu":"true"})", "true"},
        {R"({"in_eu":true,"country":"DE"})", "true"},
        {R"({"in_eu":"false"})", "false"},
        {R"({"in_eu":false})", "false"},
        {R"({"in_eu":"TRUE"})", "TRUE"},
        {R"({"in_eu":1})", ""},
        {R"({"in_eu":null})", ""},
        {R"({"country":"DE"})", ""},
        {R"(["in_eu","true"])", ""},
        {"not json at all", ""},
        {"", ""},
        {R"({"in_eu":"true")", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(IpApiData::CreateFromJSON(c.json).in_eu, c.inEu);
    }
}

}  // namespace
