// TestNames: pieces for the name generators of parameterised tests, so that `ctest -N` lists readable
// names that stay the same from build to build (gtest's default is the case's index, or a byte dump of it).
#pragma once

#include <charconv>
#include <string>

namespace ty::testing {

// A number as a name piece: the shortest text that reads back as the same type, '.' as 'p' and '-' as
// "minus" (2.5f → "2p5"; a float is printed as a float, so 2.6f stays "2p6").
template <typename Number>
std::string NumberName(Number value) {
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

}  // namespace ty::testing
