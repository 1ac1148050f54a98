// JsonFields: the one checked way the game reads a number, a switch or a text out of a JSON file.
//
// A field that is present but of the wrong type, not finite in the type it is stored as (1e300 read into
// a float), outside its range or too long is refused: one warning names the file, the entry and the
// field, says what was found (a short description, never the whole value — a value may be nested
// thousands deep or megabytes long) and what fits, and the caller's default stays. Whole-number fields
// also take a whole float (40.0); an unsigned 2^64 − 1 is simply out of range, never wrapped.
// Depends on nlohmann/json and Log.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace ty::JsonFields {

// Where a field lives, for messages: the file (its path) and the entry ("hazard 3", "haptics.success").
struct Place {
    std::string_view file;
    std::string_view entry;
};

// The closed interval a number field may take.
struct Range {
    double min;
    double max;
};

enum class Outcome {
    Read,     // present and fits: stored
    Missing,  // not in the object (or the object is not an object): the default stays, nothing logged
    Refused,  // present but does not fit: logged, the default stays
};

inline constexpr size_t kPreviewLength = 40;

// At most `length` bytes of `text`, with "..." when cut; what messages print of outside text.
std::string Cut(std::string_view text, size_t length = kPreviewLength);
// A short description of a value: its type and, for a number, a switch or a text, the value (texts cut).
// Lists and objects are described by their size only, so the description never walks into them.
std::string Describe(const nlohmann::json& value);

// Why `value` does not fit a field of type T with `range`, or empty when it fits.
template <typename T>
std::string NumberProblem(const nlohmann::json& value, Range range);
// Stores the checked value; call only when NumberProblem is empty.
template <typename T>
T NumberValue(const nlohmann::json& value);

template <typename T>
Outcome ReadNumber(const nlohmann::json& object, std::string_view key, T& into, Range range,
                   const Place& place);
Outcome ReadSwitch(const nlohmann::json& object, std::string_view key, bool& into, const Place& place);
Outcome ReadText(const nlohmann::json& object, std::string_view key, std::string& into, size_t maxLength,
                 const Place& place);

// Logs a refusal in the common form: "<file>: <entry>: "<key>" is <found>; <wanted>. The default is kept".
void LogRefusal(const Place& place, std::string_view key, const nlohmann::json& found,
                std::string_view wanted);

extern template std::string NumberProblem<float>(const nlohmann::json&, Range);
extern template std::string NumberProblem<double>(const nlohmann::json&, Range);
extern template std::string NumberProblem<int>(const nlohmann::json&, Range);
extern template std::string NumberProblem<int64_t>(const nlohmann::json&, Range);
extern template std::string NumberProblem<uint32_t>(const nlohmann::json&, Range);
extern template float NumberValue<float>(const nlohmann::json&);
extern template double NumberValue<double>(const nlohmann::json&);
extern template int NumberValue<int>(const nlohmann::json&);
extern template int64_t NumberValue<int64_t>(const nlohmann::json&);
extern template uint32_t NumberValue<uint32_t>(const nlohmann::json&);
extern template Outcome ReadNumber<float>(const nlohmann::json&, std::string_view, float&, Range,
                                          const Place&);
extern template Outcome ReadNumber<double>(const nlohmann::json&, std::string_view, double&, Range,
                                           const Place&);
extern template Outcome ReadNumber<int>(const nlohmann::json&, std::string_view, int&, Range, const Place&);
extern template Outcome ReadNumber<int64_t>(const nlohmann::json&, std::string_view, int64_t&, Range,
                                            const Place&);
extern template Outcome ReadNumber<uint32_t>(const nlohmann::json&, std::string_view, uint32_t&, Range,
                                             const Place&);

}  // namespace ty::JsonFields
