#include "game/Economy/NumberShortener.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

namespace KestroGames {
namespace {

struct ShortCase {
    float amount;
    int decimalPlaces;
    const char* expected;
};

std::string Describe(const ShortCase& c) {
    return "amount " + std::to_string(c.amount) + ", decimals " + std::to_string(c.decimalPlaces);
}

// The texts the wallet and every price button show.
TEST(NumberShortenerTest, ConvertIntoWritingMoneyTable) {
    const ShortCase cases[] = {
        {0.0f, 2, ""},  // a price of 0 shows as the currency sign alone
        {0.3f, 2, ""},
        {0.7f, 2, "1"},
        {7.0f, 2, "7"},
        {999.0f, 2, "999"},
        {999.6f, 2, "1.000"},  // unscaled, so the whole-number form carries it past 999
        {1000.0f, 2, "1.00k"},
        {1234.0f, 2, "1.23k"},
        {1.5e6f, 2, "1.50M"},
        {2e9f, 2, "2.00B"},
        {999999.0f, 2, "1.000.00k"},
        {-5.0f, 2, "-5"},
        {-1234.0f, 2, "-1.234"},  // negatives never scale
        {1e36f, 2, "1.00Udc"},
        {FLT_MAX, 2, "340.28Udc"},
    };
    for (const ShortCase& c : cases) {
        EXPECT_EQ(NumberShortener::ConvertIntoWriting(c.amount, c.decimalPlaces), c.expected) << Describe(c);
    }
}

TEST(NumberShortenerTest, ConvertIntoWritingHonoursDecimalCountOnlyOnceScaled) {
    const ShortCase cases[] = {
        {12.75f, 5, "13"},
        {1234.0f, 0, "1k"},
        {1234.0f, 1, "1.2k"},
        {1234.0f, 3, "1.234k"},
        {1234.0f, -7, "1k"},            // nonsense counts fall back to no decimals
        {1234567.0f, -1, "1.234.567"},  // whole-number mode: unscaled and without suffix
        {0.0f, -1, "0"},
        {-2.5f, -1, "-3"},
    };
    for (const ShortCase& c : cases) {
        EXPECT_EQ(NumberShortener::ConvertIntoWriting(c.amount, c.decimalPlaces), c.expected) << Describe(c);
    }
}

// Every power of a thousand a float can hold lands on its own suffix, with no float drift to 999.99...
TEST(NumberShortenerTest, EachPowerOfThousandGetsItsSuffix) {
    const char* expected[] = {"1.00k",  "1.00M",  "1.00B", "1.00T", "1.00qd", "1.00Qt",
                              "1.00sx", "1.00sp", "1.00O", "1.00N", "1.00Dc", "1.00Udc"};
    for (int power = 1; power <= 12; ++power) {
        const auto amount = static_cast<float>(std::pow(10.0, 3 * power));
        EXPECT_EQ(NumberShortener::ConvertIntoWriting(amount, 2), expected[power - 1]) << "10^" << 3 * power;
    }
    EXPECT_EQ(NumberShortener::suffixes.size(), 38u);
    EXPECT_EQ(NumberShortener::suffixes.back(), "NTr");
}

TEST(NumberShortenerTest, FormatNumericPartRoundsTheExactBinaryValue) {
    const ShortCase cases[] = {
        {1.125f, 2, "1.13"},  // exact half in binary: away from zero
        {-1.125f, 2, "-1.13"},
        {2.5f, 0, "3"},
        {-2.5f, 0, "-3"},
        {2.675f, 2, "2.67"},      // really 2.67499995...
        {1.005f, 2, "1.00"},      // really 1.00499999...
        {999.995f, 2, "999.99"},  // really 999.99499...
        {999.996f, 2, "1.000.00"},
        {9.996f, 2, "10.00"},
        {1234567.0f, 2, "1.234.567.00"},
        {2.999995f, 5, "3.00000"},  // within the snap distance of 3
        {2.99997f, 5, "2.99997"},   // outside it
        {0.5f, 2, ".50"},           // below 1 the leading zero goes
        {0.000004f, 2, ".00"},      // snapped to 0 first
        {-0.5f, 2, "-0.50"},        // the sign comes first, so no leading zero to strip
        {-0.3f, 0, ""},             // rounds to zero: no "-0", then stripped like 0
        {-0.0f, 2, ".00"},
        {FLT_MAX, 0, "340.282.346.638.528.859.811.704.183.484.516.925.440"},
    };
    for (const ShortCase& c : cases) {
        EXPECT_EQ(NumberShortener::FormatNumericPart(c.amount, c.decimalPlaces), c.expected) << Describe(c);
    }
}

TEST(NumberShortenerTest, HugeDecimalCountIsCappedAndExact) {
    const std::string text = NumberShortener::FormatNumericPart(1.5f, INT_MAX);
    EXPECT_EQ(text, "1.5" + std::string(98, '0'));

    // The smallest float has 149 exact decimals; 99 of them round to nothing.
    const std::string tiny = NumberShortener::FormatNumericPart(std::numeric_limits<float>::denorm_min(), 99);
    EXPECT_EQ(tiny, "." + std::string(99, '0'));
}

TEST(NumberShortenerTest, NonFiniteValuesGiveFixedWords) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(NumberShortener::ConvertIntoWriting(nan, 2), "NaN");
    EXPECT_EQ(NumberShortener::ConvertIntoWriting(inf, 2), "Infinity");
    EXPECT_EQ(NumberShortener::ConvertIntoWriting(-inf, 2), "-Infinity");
    EXPECT_EQ(NumberShortener::ConvertIntoWriting(inf, -1), "Infinity");
    EXPECT_EQ(NumberShortener::FormatNumericPart(-inf, 2), "-Infinity");
    EXPECT_EQ(NumberShortener::FormatWholeNumberWithDots(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberShortener::GetMaxDecimalPlaces(nan), 0);
    EXPECT_EQ(NumberShortener::GetMaxDecimalPlaces(inf), 0);
}

TEST(NumberShortenerTest, FormatWholeNumberWithDots) {
    struct Case {
        double number;
        const char* expected;
    };
    const Case cases[] = {
        {0.0, "0"},
        {1234567.0, "1.234.567"},
        {999.5, "1.000"},
        {2.5, "3"},
        {-2.5, "-3"},
        {-0.4, "0"},
        {0.49999999999999994, "0"},  // largest double below a half must not round up
        {4503599627370497.0, "4.503.599.627.370.497"},
        {1e21, "1.000.000.000.000.000.000.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberShortener::FormatWholeNumberWithDots(c.number), c.expected) << c.number;
    }

    const std::string largest = NumberShortener::FormatWholeNumberWithDots(DBL_MAX);
    EXPECT_EQ(largest.rfind("179.769.313.486.231.570.814.527.423.731.704", 0), 0u);
    EXPECT_EQ(largest.size(), 309u + 102u);  // 309 digits, 102 separators
}

TEST(NumberShortenerTest, GetMaxDecimalPlaces) {
    struct Case {
        float number;
        int expected;
    };
    const Case cases[] = {
        {3.0f, 0},    {0.0f, 0},   {0.5f, 1},
        {1.25f, 2},   {-1.25f, 2}, {0.1f, 1},  // 0.1f * 10 is exactly 1 in single precision
        {1e-20f, 10},                          // never more than ten
        {FLT_MAX, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberShortener::GetMaxDecimalPlaces(c.number), c.expected) << c.number;
    }
}

// Restores the process locale however the test leaves.
class ScopedLocale {
  public:
    ScopedLocale() : savedC_(std::setlocale(LC_ALL, nullptr)), savedCpp_(std::locale()) {}
    ~ScopedLocale() {
        std::setlocale(LC_ALL, savedC_.c_str());
        std::locale::global(savedCpp_);
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

  private:
    std::string savedC_;
    std::locale savedCpp_;
};

std::vector<std::string> SampleTexts() {
    return {
        NumberShortener::ConvertIntoWriting(999.6f, 2),
        NumberShortener::ConvertIntoWriting(1234.0f, 2),
        NumberShortener::ConvertIntoWriting(999999.0f, 2),
        NumberShortener::ConvertIntoWriting(-1234.0f, 2),
        NumberShortener::ConvertIntoWriting(FLT_MAX, 2),
        NumberShortener::ConvertIntoWriting(1234567.0f, -1),
        NumberShortener::FormatNumericPart(1234.5f, 3),
        NumberShortener::FormatWholeNumberWithDots(-9876543.5),
    };
}

TEST(NumberShortenerTest, OutputIgnoresProcessLocale) {
    ScopedLocale restore;
    std::setlocale(LC_ALL, "C");
    const std::vector<std::string> neutral = SampleTexts();

    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "locale de_DE.UTF-8 is not available to the C++ library";
    }
    EXPECT_EQ(SampleTexts(), neutral);
}

}  // namespace
}  // namespace KestroGames
