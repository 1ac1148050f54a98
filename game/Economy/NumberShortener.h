// NumberShortener: the one formatter for every amount of money the player sees.
//
// Below 1000 an amount shows as a whole number; from 1000 on it is scaled down by powers of 1000, shown
// with the asked decimals and followed by a short suffix (1234 -> "1.23k"). Every separator in the short
// form is a point. Output never depends on the process locale: digits come from std::to_chars and the
// separators are put in by hand. Callers add their own currency sign. Standard library only.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace KestroGames {

class NumberShortener {
  public:
    NumberShortener() = delete;

    // Index = how many times the amount was divided by 1000. Single-precision amounts stop at "Udc"; the
    // rest keeps the table complete, and its length bounds the scaling loop.
    static constexpr std::array<std::string_view, 38> suffixes{
        "",    "k",  "M",  "B",  "T",   "qd",  "Qt",  "sx",  "sp",  "O",    "N",   "Dc", "Udc",
        "DDc", "Td", "Qd", "Sd", "St",  "Od",  "Nd",  "V",   "UV",  "DV",   "TV",  "QV", "SV",
        "SeV", "OV", "NV", "Tr", "UTr", "DTr", "TTr", "QTr", "STr", "SeTr", "OTr", "NTr"};

    // Short text for `p`: numeric part followed by the suffix. Below 1000 no decimals are shown whatever
    // is asked. A `decimalPlaces` of -1 gives FormatWholeNumberWithDots of the unscaled amount, without
    // suffix; other negative counts behave as 0. NaN and infinities give "NaN", "Infinity", "-Infinity".
    static std::string ConvertIntoWriting(float p, int decimalPlaces);

    // Numeric part of the short form: fixed-point with `decimalPlaces` decimals (clamped to 0..99), the
    // exact binary value rounded half away from zero, points between groups of three and before the
    // decimals. Values within 0.00001 of a whole number snap onto it; below 1 the leading zeros go.
    static std::string FormatNumericPart(float number, int decimalPlaces);

    // The amount rounded half away from zero to a whole number, points between groups of three digits
    // (1234567 -> "1.234.567").
    static std::string FormatWholeNumberWithDots(double number);

    // How many decimal digits `number` carries, counted with single-precision multiplications; 0 to 10.
    static int GetMaxDecimalPlaces(float number);
};

}  // namespace KestroGames
