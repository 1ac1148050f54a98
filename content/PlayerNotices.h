// PlayerNotices: the outside services that keep in touch with the player — the come-back notification,
// the rating prompt, the remote settings and the maker's links — set up once per run from the start
// scene, each on its own root kept across scenes.
//
// Their settings come from data/remote-settings.json (where the remote configuration is fetched: an
// address, or the data folder's remote-config.json when it is empty) and data/links.json (the store page,
// the maker's games and video channel); every value is checked (docs/data-files.md). The notification
// switch stays off; the settings store's kNotificationsTestKey = 1 switches it on for a test run, and
// kRatingPromptTestKey = 1 asks for the rating prompt at start.
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/LocalRemoteSettings.h"

namespace ty {
class Engine;
}

namespace content {

inline constexpr const char* kNotificationsTestKey = "testEnableNotifications";
// 1: the rating prompt is asked for as the start scene is built (it shows a second later).
inline constexpr const char* kRatingPromptTestKey = "testShowRatingPrompt";

struct PlayerLinks {
    std::string storePage;
    std::string developerPage;
    std::string videoChannel;
};

struct NoticeSettings {
    ty::LocalRemoteSettingsOptions remote;
    PlayerLinks links;
};

// Missing values keep their defaults; bad ones (wrong type, outside their range, an address that is not
// http(s)) are logged with the file and the key, and keep them too.
NoticeSettings LoadNoticeSettings(const std::filesystem::path& remoteFile,
                                  const std::filesystem::path& linksFile);
NoticeSettings LoadNoticeSettings();
// Gives the engine's service hub the local notifications (with the game's toast), the local review prompt
// and the remote settings, keeping any already installed (tests install their own).
void EnsureNoticeServices(ty::Engine& engine, const NoticeSettings& settings);
// The four components, each built once per run; a second start scene finds them and builds nothing.
void BuildPlayerNotices();

}  // namespace content
