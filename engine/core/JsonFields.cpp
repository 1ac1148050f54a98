/*
 * Reads single fields out of a parsed JSON object and checks each before it is stored. A Read
 * function looks the key up through Field, tests the value, then either writes it to the caller's
 * variable or logs a refusal and leaves that variable untouched. For numbers the test and the
 * conversion are separate steps, NumberProblem and NumberValue, and the test must come first
 * because the conversion checks nothing. No state is kept between calls.
 */
#include "engine/core/JsonFields.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/Log.h"

namespace ty::JsonFields {

namespace {

using nlohmann::json;

std::string RangeText(Range range) {
    return fmt::format("from {} to {}", range.min, range.max);
}

// The range narrowed to what T can hold, so a checked value always converts without overflow.
template <typename T>
Range Narrowed(Range range) {
    // lowest() rather than min(), which for a floating type is the smallest positive value. A
    // uint32_t field with the range -5 to 10 is narrowed to 0 to 10.
    const double lowest = double(std::numeric_limits<T>::lowest());
    // 2^63 − 1 is not a double: take the largest double below it, or the cast back would overflow.
    constexpr bool exact = !std::is_integral_v<T> || std::numeric_limits<T>::digits <= 53;
    // For int64_t the cast rounds up to 2^63, and the step down gives 2^63 − 1024.
    const double highest = exact ? double(std::numeric_limits<T>::max())
                                 : std::nextafter(double(std::numeric_limits<T>::max()), 0.0);
    return {std::max(range.min, lowest), std::min(range.max, highest)};
}

// A key whose value is JSON null still gives a pointer, so it ends up refused rather than missing.
// The pointer refers into `object` and lasts no longer than it.
const json* Field(const json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Integers in the file are compared exactly against what T holds, so an int64 field takes all of int64.
template <typename T>
bool IntegerFits(const json& value, Range range) {
    double number = 0.0;
    // Unsigned values are told apart first: read as int64_t, one above 2^63 − 1 would come out
    // negative.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<T>::max()))
            return false;
        number = double(u);
    } else {
        const int64_t n = value.get<int64_t>();
        // The sign is settled before the cast to uint64_t, which would turn -1 into 2^64 − 1. For
        // an unsigned T a negative value is refused here.
        if (n < 0 ? (!std::is_signed_v<T> || n < int64_t(std::numeric_limits<T>::lowest()))
                  : uint64_t(n) > uint64_t(std::numeric_limits<T>::max()))
            return false;
        number = double(n);
    }
    return number >= range.min && number <= range.max;
}

}  // namespace

std::string Cut(std::string_view text, size_t length) {
    if (text.size() <= length)
        return std::string(text);
    // The dots come on top of `length`: 50 bytes cut to 40 give 43.
    return std::string(text.substr(0, length)) + "...";
}

std::string Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
            return fmt::format("{}", value.get<int64_t>());
        case json::value_t::number_unsigned:
            return fmt::format("{}", value.get<uint64_t>());
        case json::value_t::number_float:
            return fmt::format("{}", value.get<double>());
        case json::value_t::string:
            // get_ref borrows the string, so a text of megabytes is not copied just to show its
            // start.
            return fmt::format("\"{}\"", Cut(value.get_ref<const std::string&>()));
        case json::value_t::array:
            return fmt::format("a list of {} values", value.size());
        case json::value_t::object:
            return fmt::format("an object of {} fields", value.size());
        default:
            return "not a plain value";
    }
}

// The answer is a noun phrase because LogRefusal puts it after "it must be".
template <typename T>
std::string NumberProblem(const json& value, Range range) {
    const Range allowed = Narrowed<T>(range);
    const std::string wanted = (std::is_integral_v<T> ? "a whole number " : "a number ") + RangeText(allowed);
    if (!value.is_number())
        return wanted;
    if constexpr (std::is_integral_v<T>) {
        // Passes the caller's range, not the narrowed one, whose top of 2^63 − 1024 would refuse
        // the largest int64_t values.
        if (value.is_number_integer())
            return IntegerFits<T>(value, range) ? std::string() : wanted;
    }
    // Floats, and integers read into a floating field; huge unsigned values land above any range.
    double number = 0.0;
    if (value.is_number_unsigned())
        number = double(value.get<uint64_t>());
    else if (value.is_number_integer())
        number = double(value.get<int64_t>());
    else
        number = value.get<double>();
    if (!std::isfinite(number) || !(number >= allowed.min && number <= allowed.max))
        return wanted;
    // Only floats reach this for a whole-number T: 40.0 passes, 40.5 does not.
    if (std::is_integral_v<T> && number != std::floor(number))
        return wanted;
    return {};
}

template <typename T>
T NumberValue(const json& value) {
    // Integers go straight from their stored kind to T, since a detour through double would lose
    // digits above 2^53.
    if constexpr (std::is_integral_v<T>) {
        if (value.is_number_float())
            return T(value.get<double>());
        if (value.is_number_unsigned())
            return T(value.get<uint64_t>());
        return T(value.get<int64_t>());
    } else {
        return T(value.get<double>());
    }
}

void LogRefusal(const Place& place, std::string_view key, const json& found, std::string_view wanted) {
    Log::Warning("{}: {}: \"{}\" is {}; it must be {}. The default is kept", place.file, place.entry,
                 Cut(key), Describe(found), wanted);
}

template <typename T>
Outcome ReadNumber(const json& object, std::string_view key, T& into, Range range, const Place& place) {
    const json* value = Field(object, key);
    if (!value)
        return Outcome::Missing;
    const std::string problem = NumberProblem<T>(*value, range);
    if (!problem.empty()) {
        LogRefusal(place, key, *value, problem);
        return Outcome::Refused;
    }
    into = NumberValue<T>(*value);
    return Outcome::Read;
}

Outcome ReadSwitch(const json& object, std::string_view key, bool& into, const Place& place) {
    const json* value = Field(object, key);
    if (!value)
        return Outcome::Missing;
    if (!value->is_boolean()) {
        LogRefusal(place, key, *value, "true or false");
        return Outcome::Refused;
    }
    into = value->get<bool>();
    return Outcome::Read;
}

Outcome ReadText(const json& object, std::string_view key, std::string& into, size_t maxLength,
                 const Place& place) {
    const json* value = Field(object, key);
    if (!value)
        return Outcome::Missing;
    // The type test must come first, as get_ref throws on a value that is not a string. A text of
    // exactly maxLength bytes is accepted.
    if (!value->is_string() || value->get_ref<const std::string&>().size() > maxLength) {
        LogRefusal(place, key, *value, fmt::format("a text of at most {} bytes", maxLength));
        return Outcome::Refused;
    }
    into = value->get<std::string>();
    return Outcome::Read;
}

// The template bodies are visible only in this file, so another field type must be instantiated
// here too, or its users fail to link.
template std::string NumberProblem<float>(const json&, Range);
template std::string NumberProblem<double>(const json&, Range);
template std::string NumberProblem<int>(const json&, Range);
template std::string NumberProblem<int64_t>(const json&, Range);
template std::string NumberProblem<uint32_t>(const json&, Range);
template float NumberValue<float>(const json&);
template double NumberValue<double>(const json&);
template int NumberValue<int>(const json&);
template int64_t NumberValue<int64_t>(const json&);
template uint32_t NumberValue<uint32_t>(const json&);
template Outcome ReadNumber<float>(const json&, std::string_view, float&, Range, const Place&);
template Outcome ReadNumber<double>(const json&, std::string_view, double&, Range, const Place&);
template Outcome ReadNumber<int>(const json&, std::string_view, int&, Range, const Place&);
template Outcome ReadNumber<int64_t>(const json&, std::string_view, int64_t&, Range, const Place&);
template Outcome ReadNumber<uint32_t>(const json&, std::string_view, uint32_t&, Range, const Place&);

}  // namespace ty::JsonFields
