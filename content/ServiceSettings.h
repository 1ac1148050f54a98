// ServiceSettings: the outside services' settings from data/services.json — the leaderboard id, the local
// games service, the haptics presets, the consent step's addresses, the local consent platform and the
// local analytics file — and the installation of the desktop services.
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/DesktopHaptics.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalConsentPlatform.h"
#include "engine/services/LocalGamesService.h"

namespace ty {
class Engine;
}

namespace content {

// Where the consent step looks the player's country up, and the privacy policy page. Empty: not configured
// (the look-up then counts as failed: outside the EU).
struct PrivacySettings {
    std::string addressEcho;
    std::string geolocation;
    std::string privacyPage;
};

struct ServiceSettings {
    std::string leaderboardId;
    ty::LocalGamesServiceOptions games;
    ty::DesktopHapticsOptions haptics;
    PrivacySettings privacy;
    ty::LocalConsentOptions consent;
    ty::LocalAnalyticsOptions analytics;
    // The ad network named as the cart type of revenue reports.
    std::string revenueCartType = "local ad network";
};

std::filesystem::path ServiceSettingsFile();
// Reads the settings from `file` from now on instead of data/services.json (`tumbleyard --services`).
void UseServiceSettingsFile(std::filesystem::path file);
// Missing values keep their defaults; bad ones (wrong type, outside their range — docs/data-files.md) are
// logged with the file, the entry and the key, and keep them too.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file = ServiceSettingsFile());
// Gives the engine a service hub with the desktop haptics, the local games service, the HTTP client, the
// browser, the local consent platform and the local analytics, keeping any of them already installed
// (tests install their own). Call it outside a frame's system walk: from a scene builder or set-up.
void EnsureServices(ty::Engine& engine, const ServiceSettings& settings);

}  // namespace content
