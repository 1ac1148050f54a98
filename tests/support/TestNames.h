// TestNames: pieces for the name generators of parameterised tests, so that `ctest -N` lists readable
// names that stay the same from build to build (gtest's default is the case's index, or a byte dump of it).
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace ty::testing {

// A number as a name piece: the shortest text that reads back, '.' as 'p' and '-' as "minus" (2.5 → "2p5").
inline std::string NumberName(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::string name;
    for (const char* c = text; c != result.ptr; ++c) {
        if (*c == '.')
            name += 'p';
        else if (*c == '-')
            name += "minus";
        else if (*c == '+')
            continue;
        else
            name += *c;
    }
    return name;
}

// Any text as a name piece: letters and digits kept, everything else '_'.
inline std::string TextName(std::string_view text) {
    std::string name(text);
    for (char& c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!keep)
            c = '_';
    }
    return name;
}

}  // namespace ty::testing
