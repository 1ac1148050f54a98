#include "content/DemoCourse.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "content/HazardTemplates.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleTemplates.h"

namespace content {

namespace {

using nlohmann::json;

std::filesystem::path& ChosenFile() {
    static std::filesystem::path file;
    return file;
}

// Three finite numbers under `key` into `into`; false (after saying why) otherwise.
bool ReadVector(const json& entry, const char* key, ty::Vec3& into, std::string_view source, size_t index) {
    const json& value = entry[key];
    bool ok = value.is_array() && value.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i)
        ok = value[i].is_number() && std::isfinite(value[i].get<double>());
    if (!ok) {
        ty::Log::Error("demo course '{}': hazard {} skipped: \"{}\" is {}, not three numbers", source, index,
                       key, value.dump());
        return false;
    }
    into = ty::Vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
    return true;
}

}  // namespace

std::filesystem::path DemoCourseFile() {
    if (!ChosenFile().empty())
        return ChosenFile();
    return GameDataFile("demo-course.json");
}

void UseDemoCourseFile(const std::filesystem::path& file) {
    ChosenFile() = file;
}

std::vector<DemoHazard> ReadDemoCourse(std::string_view text, std::string_view source) {
    std::vector<DemoHazard> hazards;
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("hazards") ||
        !root["hazards"].is_array()) {
        ty::Log::Error("demo course '{}' is not an object with a \"hazards\" list; the course stays empty",
                       source);
        return hazards;
    }
    const json& list = root["hazards"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        if (!entry.is_object()) {
            ty::Log::Error("demo course '{}': hazard {} skipped: {} is not an object", source, i,
                           entry.dump());
            continue;
        }
        DemoHazard hazard;
        if (!entry.contains("kind") || !entry["kind"].is_string() ||
            !KestroGames::Tumbleyard::ObstacleTemplates::IsKnownKind(entry["kind"].get<std::string>())) {
            ty::Log::Error("demo course '{}': hazard {} skipped: \"kind\" is {}, not one of the hazard kinds",
                           source, i, entry.contains("kind") ? entry["kind"].dump() : "missing");
            continue;
        }
        hazard.kind = entry["kind"].get<std::string>();
        if (!entry.contains("position")) {
            ty::Log::Error("demo course '{}': hazard {} (\"{}\") skipped: it has no \"position\"", source, i,
                           hazard.kind);
            continue;
        }
        if (!ReadVector(entry, "position", hazard.position, source, i))
            continue;
        if (entry.contains("rotation") && !ReadVector(entry, "rotation", hazard.rotation, source, i))
            continue;
        hazards.push_back(std::move(hazard));
    }
    return hazards;
}

std::vector<ty::SceneObject*> PlaceDemoCourse(ty::Transform* parent) {
    std::vector<ty::SceneObject*> placed;
    const std::filesystem::path file = DemoCourseFile();
    const std::optional<std::string> text = ty::Files::ReadText(file);
    if (!text) {
        ty::Log::Error("demo course '{}' could not be read; the course starts without hazards",
                       file.string());
        return placed;
    }
    for (const DemoHazard& hazard : ReadDemoCourse(*text, file.string())) {
        const ty::SceneObject* original = HazardTemplate(hazard.kind);
        if (!original)
            continue;
        ty::SceneObject& copy = ty::Clone(*original, hazard.position, ty::FromEuler(hazard.rotation), parent);
        if (auto* obstacle = copy.Get<KestroGames::Tumbleyard::Obstacle>()) {
            obstacle->SetConvex(false);
            if (!obstacle->obstacleSettings)
                ty::Log::Warning(
                    "demo course '{}': the {} at ({}, {}, {}) has no catalogue entry; it runs on its "
                    "template's own damage and tuning",
                    file.string(), hazard.kind, hazard.position.x, hazard.position.y, hazard.position.z);
        }
        placed.push_back(&copy);
    }
    return placed;
}

}  // namespace content
