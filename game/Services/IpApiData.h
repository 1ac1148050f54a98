// IpApiData: the part of the country look-up's JSON answer the game reads — whether the address lies in the
// European Union. `in_eu` holds the answer's value as text: "true" or "false" for a switch or a text, empty
// when the field is missing, of another kind, or the answer is not a JSON object (logged).
#pragma once

#include <string>
#include <string_view>

struct IpApiData {
    std::string in_eu;

    static IpApiData CreateFromJSON(std::string_view jsonString);
};
