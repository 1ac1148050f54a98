#include "game/Course/ObstacleCatalogue.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleTemplates.h"

namespace KestroGames::Tumbleyard {

namespace {

using nlohmann::json;

// Names one entry in messages: its place in the list and, once known, its kind.
struct EntryName {
    std::string_view source;
    size_t index;
    std::string kind;
};

template <class... A>
void Refuse(const EntryName& who, fmt::format_string<A...> reason, A&&... args) {
    ty::Log::Error("obstacle catalogue '{}': entry {} ({}) skipped: {}", who.source, who.index,
                   who.kind.empty() ? std::string("no kind") : "\"" + who.kind + "\"",
                   fmt::format(reason, std::forward<A>(args)...));
}

// A finite number at least 0 under `key`; false (after saying why) otherwise.
bool ReadAmount(const json& entry, const char* key, float& into, const EntryName& who) {
    if (!entry.contains(key)) {
        Refuse(who, "\"{}\" is missing; give it a number of 0 or more", key);
        return false;
    }
    const json& value = entry[key];
    if (!value.is_number()) {
        Refuse(who, "\"{}\" is {}, not a number", key, value.dump());
        return false;
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < 0.0) {
        Refuse(who, "\"{}\" is {}; it must be 0 or more", key, value.dump());
        return false;
    }
    into = float(number);
    return true;
}

void ReadTuning(const json& entry, ObstacleTuning& tuning, const EntryName& who) {
    if (!entry.contains("tuning"))
        return;
    const json& values = entry["tuning"];
    if (!values.is_object()) {
        ty::Log::Warning(
            "obstacle catalogue '{}': entry {} (\"{}\"): \"tuning\" is {}, not an object; the "
            "template's own values are kept",
            who.source, who.index, who.kind, values.dump());
        return;
    }
    for (const auto& [key, value] : values.items()) {
        if (value.is_boolean()) {
            tuning.SetSwitch(key, value.get<bool>());
        } else if (value.is_number() && std::isfinite(value.get<double>())) {
            tuning.SetNumber(key, value.get<float>());
        } else if (value.is_string()) {
            tuning.SetWord(key, value.get<std::string>());
        } else if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
                   value[2].is_number()) {
            tuning.SetVector(key,
                             ty::Vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>()));
        } else {
            ty::Log::Warning(
                "obstacle catalogue '{}': entry {} (\"{}\"): tuning \"{}\" is {}; give a number, "
                "true or false, a text or three numbers. The template's value is kept",
                who.source, who.index, who.kind, key, value.dump());
        }
    }
}

Obstacle* ObstacleOf(ty::SceneObject& templateObject) {
    if (auto* o = templateObject.Get<Obstacle>())
        return o;
    return templateObject.FindInChildren<Obstacle>(true);
}

}  // namespace

ObstacleCatalogueEntries ObstacleCatalogue::Read(std::string_view text, std::string_view source,
                                                 const ObstacleTemplates& templates) {
    ObstacleCatalogueEntries entries;
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("obstacles") ||
        !root["obstacles"].is_array()) {
        ty::Log::Error(
            "obstacle catalogue '{}' is not a JSON object with an \"obstacles\" list; the store "
            "offers nothing until the file is fixed",
            source);
        return entries;
    }
    const json& list = root["obstacles"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        EntryName who{source, i, {}};
        if (!entry.is_object()) {
            Refuse(who, "it is {}, not an object", entry.dump());
            continue;
        }
        if (!entry.contains("kind") || !entry["kind"].is_string()) {
            Refuse(who, "\"kind\" is missing or not a text; name one of the hazard kinds");
            continue;
        }
        who.kind = entry["kind"].get<std::string>();
        if (!ObstacleTemplates::IsKnownKind(who.kind)) {
            std::string known;
            for (std::string_view k : ObstacleTemplates::KnownKinds())
                known += (known.empty() ? "" : ", ") + std::string(k);
            Refuse(who, "the game has no hazard of that kind (known kinds: {})", known);
            continue;
        }
        bool repeated = false;
        for (const auto& e : entries)
            repeated = repeated || e->name == who.kind;
        if (repeated) {
            Refuse(who, "an earlier entry already describes this kind; keep one entry per kind");
            continue;
        }
        if (!entry.contains("id") || !entry["id"].is_number_integer()) {
            Refuse(who, "\"id\" is missing or not a whole number; saved courses find hazards by it");
            continue;
        }
        const int id = entry["id"].get<int>();
        bool idTaken = false;
        for (const auto& e : entries)
            idTaken = idTaken || (e->obstaclePrefab && e->obstaclePrefab->id == id);
        if (idTaken) {
            Refuse(who, "id {} is already used by an earlier entry; every kind needs its own id", id);
            continue;
        }
        auto settings = std::make_shared<ObstacleSettings>();
        settings->name = who.kind;
        if (!ReadAmount(entry, "damage", settings->damage, who) ||
            !ReadAmount(entry, "basePrice", settings->basePrice, who) ||
            !ReadAmount(entry, "priceMultiplier", settings->priceMultiplier, who))
            continue;
        // The template's Price is a whole number of money units.
        if (settings->GetPrice(0) > 2.0e9f) {
            Refuse(who, "\"basePrice\" {} is too large for a price; keep it below 2000000000",
                   settings->basePrice);
            continue;
        }
        ty::SceneObject* templateObject = templates.Find(who.kind);
        if (!templateObject) {
            Refuse(who, "no template is registered for this kind; content must register one");
            continue;
        }
        Obstacle* obstacle = ObstacleOf(*templateObject);
        if (!obstacle) {
            Refuse(who, "its template '{}' carries no Obstacle component", templateObject->Name());
            continue;
        }
        settings->sprite.name = entry.contains("sprite") && entry["sprite"].is_string()
                                    ? entry["sprite"].get<std::string>()
                                    : who.kind;
        settings->tuning = ObstacleTuning(who.kind);
        ReadTuning(entry, settings->tuning, who);
        settings->obstaclePrefab = obstacle;

        obstacle->id = id;
        obstacle->damage = settings->damage;
        obstacle->Price = int(settings->GetPrice(0));
        obstacle->ObstacleName =
            entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : who.kind;
        obstacle->ApplyTuning(settings->tuning);
        for (const std::string& key : settings->tuning.Unread())
            ty::Log::Warning(
                "obstacle catalogue '{}': entry {} (\"{}\"): tuning \"{}\" is not read by this "
                "kind; check its spelling",
                source, i, who.kind, key);
        obstacle->obstacleSettings = settings;
        entries.push_back(std::move(settings));
    }
    return entries;
}

ObstacleCatalogueEntries ObstacleCatalogue::Load(const std::filesystem::path& file,
                                                 const ObstacleTemplates& templates) {
    auto text = ty::Files::ReadText(file);
    if (!text) {
        ty::Log::Error("obstacle catalogue '{}' could not be read; the store offers nothing until it exists",
                       file.string());
        return {};
    }
    return Read(*text, file.string(), templates);
}

}  // namespace KestroGames::Tumbleyard
