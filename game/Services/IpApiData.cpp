/*
 * Parses a look-up answer without exceptions and reduces its one field to text, taking a JSON
 * boolean directly and handing other kinds to the bounded field reader.
 */
#include "game/Services/IpApiData.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace {
// "true", "false" and a little room; anything longer is not an answer to this question.
constexpr size_t kMaxFieldLength = 16;
}  // namespace

IpApiData IpApiData::CreateFromJSON(std::string_view jsonString) {
    IpApiData data;
    // The false argument turns parse exceptions off: malformed text gives a discarded value, which
    // the next check catches.
    const nlohmann::json root = nlohmann::json::parse(jsonString, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        ty::Log::Warning("country look-up: the answer is not a JSON object ('{}'); counted as outside the EU",
                         ty::JsonFields::Cut(jsonString));
        return data;
    }
    const ty::JsonFields::Place place{"country look-up answer", "top level"};
    auto found = root.find("in_eu");
    // Booleans become text here, so a caller needs one comparison for both forms.
    if (found != root.end() && found->is_boolean()) {
        data.in_eu = found->get<bool>() ? "true" : "false";
        return data;
    }
    ty::JsonFields::ReadText(root, "in_eu", data.in_eu, kMaxFieldLength, place);
    return data;
}
