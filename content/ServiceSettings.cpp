#include "content/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "content/LeaderboardPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/services/Service.h"

namespace content {

namespace {

using nlohmann::json;

template <typename T>
void Read(const json& object, const char* key, T& into, const std::filesystem::path& file) {
    if (!object.contains(key))
        return;
    const json& value = object[key];
    bool fits = false;
    if constexpr (std::is_same_v<T, bool>)
        fits = value.is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
        fits = value.is_string();
    else
        fits = value.is_number() && value.template get<double>() >= 0.0;
    if (!fits) {
        ty::Log::Warning("service settings '{}': \"{}\" is {}, which does not fit; the default is kept",
                         file.string(), key, value.dump());
        return;
    }
    into = value.template get<T>();
}

void ReadRumble(const json& haptics, ty::HapticPreset preset, ty::RumbleShape& shape,
                const std::filesystem::path& file) {
    const std::string name(ty::HapticPresetName(preset));
    if (!haptics.contains(name) || !haptics[name].is_object())
        return;
    const json& entry = haptics[name];
    Read(entry, "lowMotor", shape.lowMotor, file);
    Read(entry, "highMotor", shape.highMotor, file);
    Read(entry, "milliseconds", shape.milliseconds, file);
}

}  // namespace

std::filesystem::path ServiceSettingsFile() {
    return GameDataFile("services.json");
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& file) {
    ServiceSettings settings;
    auto text = ty::Files::ReadText(file);
    if (!text) {
        ty::Log::Warning("service settings '{}' not found; no leaderboard id, default haptics",
                         file.string());
        return settings;
    }
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        ty::Log::Error("service settings '{}' is not a JSON object; fix the file. Defaults are used",
                       file.string());
        return settings;
    }
    Read(root, "leaderboardId", settings.leaderboardId, file);
    if (root.contains("gamesService") && root["gamesService"].is_object()) {
        const json& games = root["gamesService"];
        Read(games, "playerName", settings.games.playerName, file);
        Read(games, "failSignIn", settings.games.failSignIn, file);
        Read(games, "failReports", settings.games.failReports, file);
    }
    if (root.contains("haptics") && root["haptics"].is_object()) {
        const json& haptics = root["haptics"];
        Read(haptics, "useControllers", settings.haptics.useControllers, file);
        for (ty::HapticPreset p : {ty::HapticPreset::RigidImpact, ty::HapticPreset::Success})
            ReadRumble(haptics, p, settings.haptics.shapes[size_t(p)], file);
    }
    return settings;
}

void EnsureServices(ty::Engine& engine, const ServiceSettings& settings) {
    ty::ServiceHub* hub = engine.GetSystem<ty::ServiceHub>();
    if (!hub)
        hub = &engine.AddSystem<ty::ServiceHub>();
    if (!hub->Find<ty::Haptics>())
        hub->Emplace<ty::Haptics, ty::DesktopHaptics>(settings.haptics);
    if (!hub->Find<ty::GamesService>()) {
        ty::LocalGamesServiceOptions games = settings.games;
        if (!games.showPanel)
            games.showPanel = ShowLeaderboardPanel;
        hub->Emplace<ty::GamesService, ty::LocalGamesService>(std::move(games));
    }
}

}  // namespace content
