/*
 * Turns a JSON file into a ServiceSettings value and installs the desktop services built from it.
 * LoadServiceSettings starts from the struct's defaults and lets the field readers write into it
 * section by section, so an absent or refused field simply leaves its default standing.
 * EnsureServices then hands the matching parts to the services it adds to the engine's hub, so
 * loading comes first. The one piece of shared state is the chosen file path, which replaces the
 * usual data file once it is set.
 */
#include "content/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "content/ConsentPanel.h"
#include "content/GameData.h"
#include "content/LeaderboardPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/services/Browser.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Service.h"

namespace content {

namespace {

using nlohmann::json;
using ty::JsonFields::Range;

// What each field may hold.
constexpr size_t kMaxFileBytes = size_t(1) << 20;
constexpr size_t kMaxIdLength = 64;          // "leaderboardId", a board file's name
constexpr size_t kMaxPlayerNameLength = 64;  // "gamesService.playerName"
constexpr Range kMotorRange{0.0, 1.0};       // "lowMotor", "highMotor": share of full strength
constexpr Range kRumbleRange{0.0, 10000.0};  // "milliseconds": a rumble of ten seconds at most
constexpr size_t kMaxAddressLength = 512;    // "privacy.addressEcho", "geolocation", "privacyPage"

// A function-local static is built on first use, so it does not depend on the start-up order of
// other globals. It is returned by reference because UseServiceSettingsFile assigns through it; an
// empty path means no override.
std::filesystem::path& ChosenFile() {
    static std::filesystem::path file;
    return file;
}

// An address setting: empty, or an http(s) address; anything else is refused and left empty.
void ReadAddress(const json& privacy, const char* key, std::string& into, const std::string& file) {
    std::string address;
    const ty::JsonFields::Place place{file, "privacy"};
    // Read into a local first, so text that is a string but not a web address never reaches the
    // settings. Any outcome other than Read leaves `into` untouched.
    if (ty::JsonFields::ReadText(privacy, key, address, kMaxAddressLength, place) !=
        ty::JsonFields::Outcome::Read)
        return;
    // An empty string skips the address test and is stored, since it is the way to say "not
    // configured". Indexing the const json with the key is allowed here because the read has just
    // found it.
    if (!address.empty() && !ty::IsWebAddress(address)) {
        ty::JsonFields::LogRefusal(place, key, privacy[key], "an http:// or https:// address, or \"\"");
        return;
    }
    into = std::move(address);
}

// "analytics": the file stays between 4 KiB and 64 MiB, the queue holds 8 to 8192 events (about 0.5 KiB
// each), and it is written at least every 5 minutes.
constexpr Range kAnalyticsFileRange{4096.0, 67108864.0};
constexpr Range kAnalyticsQueueRange{8.0, 8192.0};
constexpr Range kAnalyticsFlushRange{0.5, 300.0};
constexpr size_t kMaxCartTypeLength = 64;

void ReadAnalytics(const json& root, ServiceSettings& settings, const std::string& file) {
    // The contains test has to come first: operator[] on a const json must not be given a missing
    // key. The same order is kept for each section below.
    if (!root.contains("analytics") || !root["analytics"].is_object())
        return;
    const json& analytics = root["analytics"];
    const ty::JsonFields::Place place{file, "analytics"};
    // Starts from the default and is cast back to size_t only after a successful read. The range
    // begins at 4096, so a negative number cannot wrap round into a huge size.
    int64_t maxFileBytes = int64_t(settings.analytics.maxFileBytes);
    if (ty::JsonFields::ReadNumber(analytics, "maxFileBytes", maxFileBytes, kAnalyticsFileRange, place) ==
        ty::JsonFields::Outcome::Read)
        settings.analytics.maxFileBytes = size_t(maxFileBytes);
    int queueCapacity = int(settings.analytics.queueCapacity);
    if (ty::JsonFields::ReadNumber(analytics, "queueCapacity", queueCapacity, kAnalyticsQueueRange, place) ==
        ty::JsonFields::Outcome::Read)
        settings.analytics.queueCapacity = size_t(queueCapacity);
    ty::JsonFields::ReadNumber(analytics, "flushSeconds", settings.analytics.flushSeconds,
                               kAnalyticsFlushRange, place);
    ty::JsonFields::ReadText(analytics, "revenueCartType", settings.revenueCartType, kMaxCartTypeLength,
                             place);
}

void ReadRumble(const json& haptics, ty::HapticPreset preset, ty::RumbleShape& shape,
                const std::string& file) {
    const std::string name(ty::HapticPresetName(preset));
    if (!haptics.contains(name) || !haptics[name].is_object())
        return;
    const json& entry = haptics[name];
    // Names the nested entry in log lines, so a refused motor strength can be traced to its own
    // preset and not just to "haptics".
    const std::string where = "haptics." + name;
    const ty::JsonFields::Place place{file, where};
    ty::JsonFields::ReadNumber(entry, "lowMotor", shape.lowMotor, kMotorRange, place);
    ty::JsonFields::ReadNumber(entry, "highMotor", shape.highMotor, kMotorRange, place);
    ty::JsonFields::ReadNumber(entry, "milliseconds", shape.milliseconds, kRumbleRange, place);
}

}  // namespace

std::filesystem::path ServiceSettingsFile() {
    // Worked out at each call, and also the default argument of LoadServiceSettings, so an
    // override counts from the next load on; settings already loaded do not change.
    return ChosenFile().empty() ? GameDataFile("services.json") : ChosenFile();
}

void UseServiceSettingsFile(std::filesystem::path file) {
    ChosenFile() = std::move(file);
}

ServiceSettings LoadServiceSettings(const std::filesystem::path& file) {
    ServiceSettings settings;
    auto text = ty::Files::ReadText(file, kMaxFileBytes);
    // Not fatal: the caller gets a complete set of defaults. The Exists test only picks the
    // wording of the warning.
    if (!text) {
        ty::Log::Warning("service settings '{}' {}; no leaderboard id, default haptics", file.string(),
                         ty::Files::Exists(file) ? "could not be read" : "not found");
        return settings;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // instead of a throw. The next test also catches valid JSON with the wrong root, such as a
    // list.
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        ty::Log::Error("service settings '{}' is not a JSON object; fix the file. Defaults are used",
                       file.string());
        return settings;
    }
    const std::string path = file.string();
    ty::JsonFields::ReadText(root, "leaderboardId", settings.leaderboardId, kMaxIdLength,
                             {path, "top level"});
    if (root.contains("gamesService") && root["gamesService"].is_object()) {
        const json& games = root["gamesService"];
        const ty::JsonFields::Place place{path, "gamesService"};
        ty::JsonFields::ReadText(games, "playerName", settings.games.playerName, kMaxPlayerNameLength, place);
        ty::JsonFields::ReadSwitch(games, "failSignIn", settings.games.failSignIn, place);
        ty::JsonFields::ReadSwitch(games, "failReports", settings.games.failReports, place);
    }
    if (root.contains("haptics") && root["haptics"].is_object()) {
        const json& haptics = root["haptics"];
        ty::JsonFields::ReadSwitch(haptics, "useControllers", settings.haptics.useControllers,
                                   {path, "haptics"});
        // Only these two presets are read from the file. The enum value is the index into the
        // shapes array.
        for (ty::HapticPreset p : {ty::HapticPreset::RigidImpact, ty::HapticPreset::Success})
            ReadRumble(haptics, p, settings.haptics.shapes[size_t(p)], path);
    }
    if (root.contains("privacy") && root["privacy"].is_object()) {
        const json& privacy = root["privacy"];
        ReadAddress(privacy, "addressEcho", settings.privacy.addressEcho, path);
        ReadAddress(privacy, "geolocation", settings.privacy.geolocation, path);
        ReadAddress(privacy, "privacyPage", settings.privacy.privacyPage, path);
    }
    if (root.contains("consentPlatform") && root["consentPlatform"].is_object()) {
        const json& consent = root["consentPlatform"];
        const ty::JsonFields::Place place{path, "consentPlatform"};
        ty::JsonFields::ReadSwitch(consent, "formRequired", settings.consent.formRequired, place);
        ty::JsonFields::ReadSwitch(consent, "failRefresh", settings.consent.failRefresh, place);
    }
    ReadAnalytics(root, settings, path);
    return settings;
}

// Each service is looked up by its interface type and added only if absent, so a second call adds
// nothing. A service found in the hub keeps the options it was made with; the settings passed here
// do not reach it.
void EnsureServices(ty::Engine& engine, const ServiceSettings& settings) {
    ty::ServiceHub* hub = engine.GetSystem<ty::ServiceHub>();
    if (!hub)
        hub = &engine.AddSystem<ty::ServiceHub>();
    if (!hub->Find<ty::Haptics>())
        hub->Emplace<ty::Haptics, ty::DesktopHaptics>(settings.haptics);
    if (!hub->Find<ty::GamesService>()) {
        // A local copy, because the settings are const and the panel callback still has to be
        // filled in. A callback that is already set wins over the default; the consent platform
        // below is treated the same way.
        ty::LocalGamesServiceOptions games = settings.games;
        if (!games.showPanel)
            games.showPanel = ShowLeaderboardPanel;
        hub->Emplace<ty::GamesService, ty::LocalGamesService>(std::move(games));
    }
    if (!hub->Find<ty::HttpClient>())
        hub->Emplace<ty::HttpClient, ty::CurlHttpClient>();
    if (!hub->Find<ty::Browser>())
        hub->Emplace<ty::Browser, ty::DesktopBrowser>();
    if (!hub->Find<ty::ConsentPlatform>()) {
        ty::LocalConsentOptions consent = settings.consent;
        if (!consent.showPanel)
            consent.showPanel = ShowConsentPanel;
        hub->Emplace<ty::ConsentPlatform, ty::LocalConsentPlatform>(std::move(consent));
    }
    if (!hub->Find<ty::Analytics>())
        hub->Emplace<ty::Analytics, ty::LocalAnalytics>(settings.analytics);
}

}  // namespace content
