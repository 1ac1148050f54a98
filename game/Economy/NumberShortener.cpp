#include "game/Economy/NumberShortener.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace KestroGames {

namespace {

constexpr float kThousand = 1000.0f;
// Amounts this close to a whole number are shown as that number (float noise from repeated scaling).
constexpr float kSnapDistance = 0.00001f;
// More decimals than this are never meaningful for a float and would only let a bad caller ask for a
// huge allocation.
constexpr int kMaxDecimalPlaces = 99;
constexpr int kMaxCountedDecimals = 10;
// The longest fixed text of a finite double: 309 integer digits, a point, up to 1126 exact decimals.
constexpr std::size_t kMaxExactChars = 1448;

std::string NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0.0 ? "-Infinity" : "Infinity";
}

// Number of digits after the decimal point in the exact decimal expansion of a finite, non-negative
// double. Each binary fraction digit adds exactly one decimal digit (2^-n has n of them).
int ExactFractionDigits(double magnitude) {
    if (magnitude == 0.0) {
        return 0;
    }
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int digits = 53 - exponent - std::countr_zero(mantissa);
    return std::max(digits, 0);
}

// Fixed-point text of a finite value: exact binary value rounded to `decimals` places with halves away
// from zero, `groupSeparator` between groups of three integer digits. A result that rounds to zero carries
// no sign, so "-0" never reaches the screen.
std::string FormatFixed(double value, int decimals, char groupSeparator, char decimalSeparator) {
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    // Ask for every exact digit so rounding below sees the true value, not one already rounded.
    const int precision = std::max(decimals, ExactFractionDigits(magnitude));
    // On the stack: the wallet's text is written for every coin, and a heap buffer each time would be an
    // allocation per frame. Integer digits of a double stay below 310, exact fraction digits below 1130.
    std::array<char, kMaxExactChars> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, precision);
    const std::string_view exact(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

    const std::size_t point = exact.find('.');
    std::string digits(exact.substr(0, point));  // integer digits, then the kept decimals
    const std::size_t integerCount = digits.size();
    bool roundUp = false;
    if (point != std::string::npos) {
        const std::string_view fraction = exact.substr(point + 1);
        digits.append(fraction.substr(0, static_cast<std::size_t>(decimals)));
        // The digits are exact, so a first dropped digit of 5 or more means at least half: round away.
        roundUp = fraction.size() > static_cast<std::size_t>(decimals) &&
                  fraction[static_cast<std::size_t>(decimals)] >= '5';
    }

    std::size_t integerDigits = integerCount;
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            ++integerDigits;
        } else {
            ++digits[i - 1];
        }
    }

    const bool isZero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });

    std::string text;
    text.reserve(digits.size() + integerDigits / 3 + 2);
    if (negative && !isZero) {
        text.push_back('-');
    }
    for (std::size_t i = 0; i < integerDigits; ++i) {
        if (i > 0 && (integerDigits - i) % 3 == 0) {
            text.push_back(groupSeparator);
        }
        text.push_back(digits[i]);
    }
    if (decimals > 0) {
        text.push_back(decimalSeparator);
        text.append(digits, integerDigits, std::string::npos);
    }
    return text;
}

}  // namespace

std::string NumberShortener::ConvertIntoWriting(float p, int decimalPlaces) {
    if (!std::isfinite(p)) {
        return NonFiniteText(p);
    }
    if (decimalPlaces == -1) {
        // A suffix after the unscaled amount would misstate it a thousandfold or more, so none is added.
        return FormatWholeNumberWithDots(p);
    }

    std::size_t index = 0;
    float working = p;
    // Test before dividing, so 1000 itself becomes 1k; negatives never scale.
    while (working >= kThousand && index < suffixes.size() - 1) {
        working /= kThousand;
        ++index;
    }

    // Small amounts are whole units; decimals only make sense once scaled.
    const int decimals = index > 0 ? decimalPlaces : 0;
    std::string text = FormatNumericPart(working, decimals);
    text.append(suffixes[index]);
    return text;
}

std::string NumberShortener::FormatNumericPart(float number, int decimalPlaces) {
    if (!std::isfinite(number)) {
        return NonFiniteText(number);
    }
    const int decimals = std::clamp(decimalPlaces, 0, kMaxDecimalPlaces);

    const double nearest = std::round(static_cast<double>(number));
    if (std::fabs(static_cast<double>(number) - nearest) < static_cast<double>(kSnapDistance)) {
        number = static_cast<float>(nearest);
    }

    // Points both between groups and before the decimals.
    std::string text = FormatFixed(number, decimals, '.', '.');
    if (number < 1.0f) {
        text.erase(0, text.find_first_not_of('0'));
    }
    return text;
}

std::string NumberShortener::FormatWholeNumberWithDots(double number) {
    if (!std::isfinite(number)) {
        return NonFiniteText(number);
    }
    return FormatFixed(number, 0, '.', ',');
}

int NumberShortener::GetMaxDecimalPlaces(float number) {
    // NaN differs from its own floor forever; it carries no digits to count.
    if (std::isnan(number)) {
        return 0;
    }
    int count = 0;
    while (count < kMaxCountedDecimals &&
           static_cast<double>(number) != std::floor(static_cast<double>(number))) {
        number *= 10.0f;
        ++count;
    }
    return count;
}

}  // namespace KestroGames
