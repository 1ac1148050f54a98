// ServiceSettings: the outside services' settings from data/services.json — the leaderboard id, the local
// games service, the haptics presets and the local analytics file — and the installation of the desktop
// services.
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/DesktopHaptics.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalGamesService.h"

namespace ty {
class Engine;
}

namespace content {

struct ServiceSettings {
    std::string leaderboardId;
    ty::LocalGamesServiceOptions games;
    ty::DesktopHapticsOptions haptics;
    ty::LocalAnalyticsOptions analytics;
    // The ad network named as the cart type of revenue reports.
    std::string revenueCartType = "local ad network";
};

std::filesystem::path ServiceSettingsFile();
// Missing values keep their defaults; bad ones (wrong type, outside their range — docs/data-files.md) are
// logged with the file, the entry and the key, and keep them too.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file = ServiceSettingsFile());
// Gives the engine a service hub with the desktop haptics, the local games service and the local
// analytics, keeping any of
// them already installed (tests install their own). Call it outside a frame's system walk: from a scene
// builder or set-up.
void EnsureServices(ty::Engine& engine, const ServiceSettings& settings);

}  // namespace content
