/*
 * Turns a JSON list of hazards into scene objects on a course. PlaceDemoCourse reads the file in
 * use, lets ReadDemoCourse parse and check it, fits each hazard to the given course with
 * DemoHazardPose and clones the template of its kind there. A bad entry is logged and dropped by
 * itself, while an unreadable file or a malformed list yields no hazards at all. The chosen path
 * is shared by the whole program, so it must be set before placing.
 */
#include "content/DemoCourse.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/CourseLook.h"
#include "content/GameData.h"
#include "content/HazardTemplates.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleTemplates.h"

namespace content {

namespace {

using nlohmann::json;
using ty::JsonFields::Describe;
using ty::JsonFields::Range;

// What an arrangement may hold.
constexpr size_t kMaxFileBytes = size_t(1) << 20;
constexpr Range kPositionRange{-1000.0, 1000.0};  // metres; the course is some tens across
constexpr Range kRotationRange{-3600.0, 3600.0};  // Euler degrees

// An empty path means that nothing was chosen, and the default file is used.
std::filesystem::path& ChosenFile() {
    static std::filesystem::path file;
    return file;
}

// Three numbers within `range` under `key` into `into`; false (after saying why) otherwise.
bool ReadVector(const json& entry, const char* key, Range range, ty::Vec3& into, std::string_view source,
                size_t index) {
    // Reading a missing key of a const json is undefined, so callers check contains() first.
    const json& value = entry[key];
    bool ok = value.is_array() && value.size() == 3;
    // The loop stops as soon as ok is false, so value[i] is never read from something other than a
    // three-element array.
    for (size_t i = 0; ok && i < 3; ++i)
        ok = ty::JsonFields::NumberProblem<float>(value[i], range).empty();
    if (!ok) {
        ty::Log::Error("demo course '{}': hazard {} skipped: \"{}\" is {}, not three numbers from {} to {}",
                       source, index, key, Describe(value), range.min, range.max);
        return false;
    }
    into =
        ty::Vec3(ty::JsonFields::NumberValue<float>(value[0]), ty::JsonFields::NumberValue<float>(value[1]),
                 ty::JsonFields::NumberValue<float>(value[2]));
    return true;
}

}  // namespace

std::filesystem::path DefaultDemoCourseFile() {
    return GameDataFile("demo-course.json");
}

std::filesystem::path DemoCourseFile() {
    if (!ChosenFile().empty())
        return ChosenFile();
    return DefaultDemoCourseFile();
}

bool DemoCourseChosen() {
    return !ChosenFile().empty();
}

// Passing an empty path undoes an earlier choice.
void UseDemoCourseFile(const std::filesystem::path& file) {
    ChosenFile() = file;
}

std::vector<DemoHazard> ReadDemoCourse(std::string_view text, std::string_view source) {
    std::vector<DemoHazard> hazards;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("hazards") ||
        !root["hazards"].is_array()) {
        ty::Log::Error("demo course '{}' is not an object with a \"hazards\" list; the course stays empty",
                       source);
        return hazards;
    }
    const json& list = root["hazards"];
    if (list.size() > kMaxDemoHazards)
        ty::Log::Error(
            "demo course '{}' lists {} hazards; only the first {} are placed, the other {} dropped", source,
            list.size(), kMaxDemoHazards, list.size() - kMaxDemoHazards);
    // Skipped entries count towards the limit too, and i stays the place in the file, counted from
    // 0, so the log points at the right entry.
    for (size_t i = 0; i < list.size() && i < kMaxDemoHazards; ++i) {
        const json& entry = list[i];
        if (!entry.is_object()) {
            ty::Log::Error("demo course '{}': hazard {} skipped: {} is not an object", source, i,
                           Describe(entry));
            continue;
        }
        DemoHazard hazard;
        // The order matters: the key must exist before it is read, and get<std::string>() throws
        // on anything but a string.
        if (!entry.contains("kind") || !entry["kind"].is_string() ||
            !KestroGames::Tumbleyard::ObstacleTemplates::IsKnownKind(entry["kind"].get<std::string>())) {
            ty::Log::Error("demo course '{}': hazard {} skipped: \"kind\" is {}, not one of the hazard kinds",
                           source, i, entry.contains("kind") ? Describe(entry["kind"]) : "missing");
            continue;
        }
        hazard.kind = entry["kind"].get<std::string>();
        if (!entry.contains("position")) {
            ty::Log::Error("demo course '{}': hazard {} (\"{}\") skipped: it has no \"position\"", source, i,
                           hazard.kind);
            continue;
        }
        if (!ReadVector(entry, "position", kPositionRange, hazard.position, source, i))
            continue;
        // Rotation may be left out, but one that is present and malformed drops the whole hazard
        // instead of falling back to the default.
        if (entry.contains("rotation") &&
            !ReadVector(entry, "rotation", kRotationRange, hazard.rotation, source, i))
            continue;
        if (entry.contains("ramp")) {
            const json& ramp = entry["ramp"];
            // The positions are written for the first course, so the ramp is one of its ramps.
            const size_t ramps = CourseLook{}.ramps.size();
            // The integer test looks at how the number is written, so 2 passes and 2.0 is refused.
            if (!ramp.is_number_integer() ||
                !ty::JsonFields::NumberProblem<int>(ramp, Range{1.0, double(ramps)}).empty()) {
                ty::Log::Error(
                    "demo course '{}': hazard {} (\"{}\") skipped: \"ramp\" is {}, not a whole number from 1 "
                    "to {} (the first course's ramps)",
                    source, i, hazard.kind, Describe(ramp), ramps);
                continue;
            }
            hazard.ramp = ty::JsonFields::NumberValue<int>(ramp);
        }
        hazards.push_back(std::move(hazard));
    }
    return hazards;
}

// Gives the hazard's pose on the course `look`. A ramp of 0 or less means plain coordinates, the
// same on every course. On false the outputs hold the pose as written, which the caller must not
// use.
bool DemoHazardPose(const DemoHazard& hazard, const CourseLook& look, ty::Vec3& position,
                    ty::Quat& rotation) {
    position = hazard.position;
    rotation = ty::FromEuler(hazard.rotation);
    if (hazard.ramp <= 0)
        return true;
    // Binding to a member of the temporary keeps the whole CourseLook alive until the function
    // returns, so `from` stays valid.
    const std::vector<RampLook>& written = CourseLook{}.ramps;
    // Ramps count from 1, so ramp 3 is index 2; both lists are indexed below and both must reach
    // that far.
    if (size_t(hazard.ramp) > look.ramps.size() || size_t(hazard.ramp) > written.size())
        return false;
    const RampLook& from = written[size_t(hazard.ramp) - 1];
    const RampLook& to = look.ramps[size_t(hazard.ramp) - 1];
    // The very ramp it was written for: its own pose to the bit, so the first course runs as it always has.
    if (to.y == from.y && to.z == from.z && to.length == from.length && to.tilt == from.tilt)
        return true;
    // In the ramp's own frame: across it (x), along it, out of its face.
    const ty::Vec3 offset = hazard.position - from.Centre();
    // The distance along scales with the ramp: 2 m from the centre of a 10 m ramp becomes 3 m on a
    // 15 m one. The height above the face is not scaled, so the hazard keeps its clearance.
    const float along = glm::dot(offset, from.Along()) * (to.length / from.length);
    const float above = glm::dot(offset, from.Up());
    position = ty::Vec3(hazard.position.x, 0.0f, 0.0f) + to.Centre() + to.Along() * along + to.Up() * above;
    // Applied right to left: take off the old ramp's turn, then put on the new one's. A hazard
    // turned exactly like the old ramp ends up turned exactly like the new one.
    rotation = to.Turn() * glm::inverse(from.Turn()) * rotation;
    return true;
}

// With the default look the ramps match those the file was written for, so hazards stand exactly
// as written.
std::vector<ty::SceneObject*> PlaceDemoCourse(ty::Transform* parent) {
    return PlaceDemoCourse(parent, CourseLook{});
}

std::vector<ty::SceneObject*> PlaceDemoCourse(ty::Transform* parent, const CourseLook& look) {
    std::vector<ty::SceneObject*> placed;
    const std::filesystem::path file = DemoCourseFile();
    const std::optional<std::string> text = ty::Files::ReadText(file, kMaxFileBytes);
    if (!text) {
        ty::Log::Error("demo course '{}' could not be read; the course starts without hazards",
                       file.string());
        return placed;
    }
    for (const DemoHazard& hazard : ReadDemoCourse(*text, file.string())) {
        const ty::SceneObject* original = HazardTemplate(hazard.kind);
        if (!original)
            continue;
        ty::Vec3 position;
        ty::Quat rotation;
        if (!DemoHazardPose(hazard, look, position, rotation)) {
            ty::Log::Info("demo course '{}': the {} on ramp {} is left out; course '{}' has {} ramps",
                          file.string(), hazard.kind, hazard.ramp, look.name, look.ramps.size());
            continue;
        }
        ty::SceneObject& copy = ty::Clone(*original, position, rotation, parent);
        if (auto* obstacle = copy.Get<KestroGames::Tumbleyard::Obstacle>()) {
            obstacle->SetConvex(false);
            if (!obstacle->obstacleSettings)
                ty::Log::Warning(
                    "demo course '{}': the {} at ({}, {}, {}) has no catalogue entry; it runs on its "
                    "template's own damage and tuning",
                    file.string(), hazard.kind, hazard.position.x, hazard.position.y, hazard.position.z);
        }
        // Only hazards that were really placed are listed, so the result can be shorter than the
        // file's list.
        placed.push_back(&copy);
    }
    return placed;
}

}  // namespace content
