/*
 * Turns the limits file into a RunLimits that can be used as it stands: the defaults are filled in
 * first, and a value from the file replaces one only after it passes its checks. The two box
 * corners are judged together at the end, because each can be in range while the pair makes no
 * usable box. ApplyRunLimits then copies the result into the figure.
 */
#include "content/RunLimits.h"

#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "game/Course/Ragdoll.h"

namespace content {

namespace {

using nlohmann::json;

namespace fields = ty::JsonFields;

constexpr fields::Range kHeldSecondsRange{5.0, 3600.0};
constexpr float kFarthestCorner = 1000.0f;
constexpr fields::Range kCornerRange{-kFarthestCorner, kFarthestCorner};
// A tuning file is a few lines long.
constexpr size_t kMostBytes = 64 * 1024;

// False (logged) when the corner is there but unusable.
bool ReadCorner(const json& bounds, const char* name, ty::Vec3& into, const std::filesystem::path& file) {
    // An absent corner counts as read and leaves the default in place, so a file may give just one
    // corner.
    if (!bounds.contains(name))
        return true;
    const json& corner = bounds[name];
    // Filled apart from `into`, so a corner whose third number is bad does not leave two new
    // numbers behind.
    ty::Vec3 read(0.0f);
    bool fits = corner.is_array() && corner.size() == 3;
    for (int axis = 0; fits && axis < 3; ++axis) {
        const json& number = corner[size_t(axis)];
        fits = fields::NumberProblem<float>(number, kCornerRange).empty();
        if (fits)
            read[axis] = fields::NumberValue<float>(number);
    }
    if (!fits) {
        ty::Log::Warning(
            "run limits '{}': \"courseBounds.{}\" is not three numbers within {} m; the default "
            "box is kept",
            file.string(), name, kFarthestCorner);
        return false;
    }
    into = read;
    return true;
}

std::filesystem::path& ChosenFile() {
    static std::filesystem::path chosen;
    return chosen;
}

}  // namespace

std::filesystem::path RunLimitsFile() {
    return ChosenFile().empty() ? GameDataFile("run-limits.json") : ChosenFile();
}

void UseRunLimitsFile(std::filesystem::path file) {
    ChosenFile() = std::move(file);
}

RunLimits LoadRunLimits(const ty::Vec3& start, const std::filesystem::path& file) {
    RunLimits limits;
    const std::optional<std::string> text = ty::Files::ReadText(file, kMostBytes);
    if (!text) {
        ty::Log::Warning("run limits '{}' not found; the defaults are used", file.string());
        return limits;
    }
    // With exceptions turned off, broken text comes back as a discarded value, which the next test
    // catches.
    const json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        ty::Log::Error("run limits '{}' is not a JSON object; fix the file. The defaults are used",
                       file.string());
        return limits;
    }
    const std::string path = file.string();
    fields::ReadNumber(root, "heldRunSeconds", limits.heldRunSeconds, kHeldSecondsRange,
                       fields::Place{path, "run limits"});
    if (root.contains("courseBounds") && root["courseBounds"].is_object()) {
        const RunLimits defaults;
        // One bad corner would make a box nobody wrote: both keep their defaults then.
        const bool minRead = ReadCorner(root["courseBounds"], "min", limits.boundsMin, file);
        const bool maxRead = ReadCorner(root["courseBounds"], "max", limits.boundsMax, file);
        const bool cornersRead = minRead && maxRead;
        // A lone corner is checked against the other's default: a "min" x of 5 with the default
        // "max" x of 3 is empty on x, and the whole box goes back.
        const bool wide = glm::all(glm::lessThan(limits.boundsMin, limits.boundsMax));
        // The comparisons are strict, so a start lying exactly on a face counts as outside.
        const bool holdsStart = glm::all(glm::greaterThan(start, limits.boundsMin)) &&
                                glm::all(glm::lessThan(start, limits.boundsMax));
        if (!cornersRead) {
            // A corner that was read well is undone too. ReadCorner has already logged the reason.
            limits.boundsMin = defaults.boundsMin;
            limits.boundsMax = defaults.boundsMax;
        } else if (!wide || !holdsStart) {
            ty::Log::Warning("run limits '{}': \"courseBounds\" {}; the default box is used", file.string(),
                             wide ? "does not hold the figure's start" : "is empty on some axis");
            limits.boundsMin = defaults.boundsMin;
            limits.boundsMax = defaults.boundsMax;
        }
    } else if (root.contains("courseBounds")) {
        ty::Log::Warning("run limits '{}': \"courseBounds\" is not an object; the default box is used",
                         file.string());
    }
    return limits;
}

void ApplyRunLimits(const RunLimits& limits, Ragdoll& ragdoll) {
    ragdoll.heldRunSeconds = limits.heldRunSeconds;
    ragdoll.boundsMin = limits.boundsMin;
    ragdoll.boundsMax = limits.boundsMax;
}

}  // namespace content
