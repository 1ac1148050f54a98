/*
 * Turns a course into compact JSON text and back. Write appends by hand to the caller's buffer;
 * Read parses the whole text, checks its shape from the outside in, then checks the hazards one by
 * one. The two lists are parallel, entry i of one belonging to entry i of the other, so both
 * directions drop a hazard from both lists or from neither. A wrong shape ends in NotASave with a
 * problem text, while a single bad entry costs only that hazard.
 */
#include "game/SaveLoad/CourseSaveText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace KestroGames::CourseSaveText {

namespace {

using nlohmann::json;
namespace fields = ty::JsonFields;

// A double holds the float and int limits exactly, so the ends of these ranges are not rounded.
constexpr double kFloatMost = double(std::numeric_limits<float>::max());
constexpr fields::Range kMoneyRange{-kFloatMost, kFloatMost};
constexpr fields::Range kIdRange{double(std::numeric_limits<int>::min()),
                                 double(std::numeric_limits<int>::max())};

void AppendInt(std::string& out, int value) {
    // The longest int, "-2147483648", takes 11 characters, so to_chars cannot run out of room and
    // its error code is not checked.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Expects a finite point: the results of AppendFloat are ignored here because Write has already
// filtered with Finite.
void AppendPoint(std::string& out, const SerializableVector3& p) {
    out += "{\"x\":";
    AppendFloat(out, p.x);
    out += ",\"y\":";
    AppendFloat(out, p.y);
    out += ",\"z\":";
    AppendFloat(out, p.z);
    out += '}';
}

bool Finite(const SerializableVector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Both ends count as inside: with the default bounds 10000 passes and 10000.5 does not. NaN fails
// every comparison and so is outside.
bool Inside(const SerializableVector3& p, const CourseBounds& bounds) {
    return p.x >= bounds.min.x && p.x <= bounds.max.x && p.y >= bounds.min.y && p.y <= bounds.max.y &&
           p.z >= bounds.min.z && p.z <= bounds.max.z;
}

// A position entry as three finite floats, or nothing (the reason in `why`).
std::optional<SerializableVector3> ReadPoint(const json& entry, std::string& why) {
    if (!entry.is_object()) {
        why = "it is " + fields::Describe(entry);
        return std::nullopt;
    }
    SerializableVector3 p;
    float* axes[] = {&p.x, &p.y, &p.z};
    const char* names[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        const auto found = entry.find(names[axis]);
        if (found == entry.end()) {
            why = std::string("\"") + names[axis] + "\" missing";
            return std::nullopt;
        }
        // kMoneyRange spans all finite floats, so it serves for coordinates too; the narrower
        // course box is tested later by Inside. An empty problem text means the number is usable.
        const std::string problem = fields::NumberProblem<float>(*found, kMoneyRange);
        if (!problem.empty()) {
            why = std::string("\"") + names[axis] + "\" is " + fields::Describe(*found) + "; it must be " +
                  problem;
            return std::nullopt;
        }
        *axes[axis] = fields::NumberValue<float>(*found);
    }
    return p;
}

}  // namespace

bool AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "0.0";
        return false;
    }
    char digits[32];
    // Without a format argument to_chars picks the shortest form that reads back, and it ignores
    // the locale. 250 gives "250" and gets ".0" below; 0.5 and 1e+20 are left as they are.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
    bool hasPointOrExponent = false;
    for (const char* c = digits; c != end; ++c)
        hasPointOrExponent = hasPointOrExponent || *c == '.' || *c == 'e';
    if (!hasPointOrExponent)
        out += ".0";
    return true;
}

void Write(std::string& out, float money, const std::vector<int>& ids,
           const std::vector<SerializableVector3>& positions) {
    // Clearing keeps the reserved capacity, which is what lets a reused buffer avoid a new
    // allocation.
    out.clear();
    out += "{\"0\":{\"money\":";
    if (!AppendFloat(out, money))
        ty::Log::Error("SaveHelper: the wallet holds {}, which a save cannot keep; 0 is saved instead",
                       money);
    out += "},\"1\":{\"Item1\":[";
    const size_t count = std::min(ids.size(), positions.size());
    if (ids.size() != positions.size())
        ty::Log::Error(
            "SaveHelper: the placement gave {} hazard ids but {} positions; the first {} are saved",
            ids.size(), positions.size(), count);
    // Tracks whether anything has been written, not the index: if hazard 0 is skipped, hazard 1
    // must not begin with a comma.
    bool first = true;
    for (size_t i = 0; i < count; ++i) {
        // Must be the same test as in the Item2 loop, or ids and positions would shift against
        // each other. Of three hazards with a non-finite middle one, both lists keep entries 0 and
        // 2. The skip is silent here so that each hazard is logged once, by the second loop.
        if (!Finite(positions[i]))
            continue;
        if (!first)
            out += ',';
        first = false;
        AppendInt(out, ids[i]);
    }
    out += "],\"Item2\":[";
    first = true;
    for (size_t i = 0; i < count; ++i) {
        if (!Finite(positions[i])) {
            ty::Log::Error(
                "SaveHelper: hazard {} (id {}) stands at ({}, {}, {}), not a finite point; it is left "
                "out of the save",
                i, ids[i], positions[i].x, positions[i].y, positions[i].z);
            continue;
        }
        if (!first)
            out += ',';
        first = false;
        AppendPoint(out, positions[i]);
    }
    out += "]}}";
}

ReadResult Read(std::string_view text, std::string_view file, const CourseBounds& bounds) {
    ReadResult result;
    // The false turns exceptions off; malformed text yields a discarded value instead, which is
    // tested next.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        result.problem = "it is not JSON";
        return result;
    }
    if (!root.is_object()) {
        result.problem = "it is " + fields::Describe(root) + ", not an object";
        return result;
    }
    const auto wallet = root.find("0");
    const auto course = root.find("1");
    // The end checks come before the type checks, since an end iterator must not be dereferenced.
    if (wallet == root.end() || !wallet->is_object() || course == root.end() || !course->is_object()) {
        result.problem = "it has no objects \"0\" and \"1\"";
        return result;
    }
    const auto ids = course->find("Item1");
    const auto positions = course->find("Item2");
    if (ids == course->end() || !ids->is_array() || positions == course->end() || !positions->is_array()) {
        result.problem = "\"1\" has no lists \"Item1\" and \"Item2\"";
        return result;
    }

    float money = 0.0f;
    // Bad or missing money does not fail the read: the field stays unset and the hazards still
    // load.
    if (fields::ReadNumber(*wallet, "money", money, kMoneyRange, fields::Place{file, "wallet"}) ==
        fields::Outcome::Read)
        result.save.money = money;

    // Differing lengths do not stop the read: 5 ids and 3 positions give a count of 3, and those
    // three go through the same checks as in an intact save.
    const size_t count = std::min(ids->size(), positions->size());
    result.outcome = Outcome::Read;
    if (ids->size() != positions->size()) {
        result.outcome = Outcome::LengthsDiffer;
        result.problem =
            fmt::format("it lists {} hazard ids but {} positions", ids->size(), positions->size());
    }
    result.save.ids.reserve(count);
    result.save.positions.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const json& id = (*ids)[i];
        // Checked before the position, so the later warnings can convert the id with NumberValue.
        const std::string idProblem = fields::NumberProblem<int>(id, kIdRange);
        if (!idProblem.empty()) {
            ty::Log::Warning(
                "course save '{}': hazard {}: the id is {}; it must be {}. The hazard is skipped", file, i,
                fields::Describe(id), idProblem);
            continue;
        }
        std::string why;
        const std::optional<SerializableVector3> at = ReadPoint((*positions)[i], why);
        if (!at) {
            ty::Log::Warning(
                "course save '{}': hazard {} (id {}): the position is not three finite numbers ({}); "
                "the hazard is skipped",
                file, i, fields::NumberValue<int>(id), why);
            continue;
        }
        if (!Inside(*at, bounds)) {
            ty::Log::Warning(
                "course save '{}': hazard {} (id {}) stands at ({}, {}, {}), outside the course "
                "from ({}, {}, {}) to ({}, {}, {}); the hazard is skipped",
                file, i, fields::NumberValue<int>(id), at->x, at->y, at->z, bounds.min.x, bounds.min.y,
                bounds.min.z, bounds.max.x, bounds.max.y, bounds.max.z);
            continue;
        }
        // Both lists grow together, and only after every check has passed. Skipped hazards close
        // up, so an index in the result can be lower than the one in the file.
        result.save.ids.push_back(fields::NumberValue<int>(id));
        result.save.positions.push_back(*at);
    }
    return result;
}

}  // namespace KestroGames::CourseSaveText
