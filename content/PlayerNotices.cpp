/*
 * Sets up the player-facing services and the components that use them, driven by two JSON files.
 * BuildPlayerNotices reads the settings, fills the engine's service hub, then creates the
 * components that are not there yet. Settings start from their defaults and are overwritten value
 * by value, so a bad file or key costs no more than itself. Components are created inactive, given
 * their settings and then activated, an order that has to be kept for them to wake configured.
 */
#include "content/PlayerNotices.h"

#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "content/NotificationToast.h"
#include "content/ReviewPrompt.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/LocalReviewService.h"
#include "engine/services/Service.h"
#include "game/Services/PushNotifications.h"
#include "game/Services/RatingOption.h"
#include "game/Services/RemoteConfigManager.h"
#include "game/Services/SocialLinks.h"

namespace content {

namespace {

using nlohmann::json;
using ty::JsonFields::Outcome;

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxAddressLength = 512;
// A fetch gets half a second to a minute, and an answer of 256 bytes to 1 MiB.
constexpr ty::JsonFields::Range kTimeoutRange{0.5, 60.0};
constexpr ty::JsonFields::Range kAnswerBytesRange{256.0, 1048576.0};

// Returns nullopt for a file that is missing, unreadable, malformed or not an object at its top
// level, and logs which; the caller then skips that file's keys and its defaults stand.
std::optional<json> ReadObject(const std::filesystem::path& file) {
    const std::optional<std::string> text = ty::Files::ReadText(file, kMaxFileBytes);
    if (!text) {
        ty::Log::Warning("notice settings '{}' {}; defaults are used", file.string(),
                         ty::Files::Exists(file) ? "could not be read" : "not found");
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, which
    // the next check catches.
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        ty::Log::Error("notice settings '{}' is not a JSON object; fix the file. Defaults are used",
                       file.string());
        return std::nullopt;
    }
    return root;
}

// An address setting: empty, or an http(s) address without spaces; anything else is refused.
void ReadAddress(const json& root, const char* key, std::string& into, const std::string& file) {
    std::string address;
    const ty::JsonFields::Place place{file, "top level"};
    if (ty::JsonFields::ReadText(root, key, address, kMaxAddressLength, place) != Outcome::Read)
        return;
    // An empty string is let through because it is a valid setting and replaces the default. The
    // const root[key] below needs the key to exist, which the Read outcome above has established.
    if (!address.empty() && !SocialLinks::IsOpenable(address)) {
        ty::JsonFields::LogRefusal(place, key, root[key], "an http:// or https:// address, or \"\"");
        return;
    }
    into = std::move(address);
}

// Each on a root of its own: keeping one across scenes carries its root along, and the rating prompt's
// object goes away by itself once the player has been asked.
template <typename T>
T& Kept(const char* name) {
    ty::SceneObject& o = ty::SceneObject::Create(name);
    // Switched off before the component is added, so it does not wake until the caller has filled
    // in its fields and activates the object.
    o.SetActive(false);
    return o.Add<T>();
}

}  // namespace

NoticeSettings LoadNoticeSettings(const std::filesystem::path& remoteFile,
                                  const std::filesystem::path& linksFile) {
    NoticeSettings settings;
    if (const std::optional<json> remote = ReadObject(remoteFile)) {
        const std::string path = remoteFile.string();
        ReadAddress(*remote, "address", settings.remote.address, path);
        // The file holds seconds while the option holds milliseconds, so the default is converted
        // first and a value that was read is converted back: 2.5 becomes 2500, and any fraction of
        // a millisecond is cut off.
        double timeout = settings.remote.timeoutMilliseconds / 1000.0;
        if (ty::JsonFields::ReadNumber(*remote, "timeoutSeconds", timeout, kTimeoutRange,
                                       {path, "top level"}) == Outcome::Read)
            settings.remote.timeoutMilliseconds = int(timeout * 1000.0);
        // Read through an int copy; the range's upper end of 1048576 fits an int, and its lower
        // end keeps the cast back to size_t from meeting a negative number.
        int maxBytes = int(settings.remote.maxBytes);
        if (ty::JsonFields::ReadNumber(*remote, "maxBytes", maxBytes, kAnswerBytesRange,
                                       {path, "top level"}) == Outcome::Read)
            settings.remote.maxBytes = size_t(maxBytes);
    }
    // Read independently of the remote file, so a failure there does not cost the links.
    if (const std::optional<json> links = ReadObject(linksFile)) {
        const std::string path = linksFile.string();
        ReadAddress(*links, "storePage", settings.links.storePage, path);
        ReadAddress(*links, "developerPage", settings.links.developerPage, path);
        ReadAddress(*links, "videoChannel", settings.links.videoChannel, path);
    }
    return settings;
}

NoticeSettings LoadNoticeSettings() {
    return LoadNoticeSettings(GameDataFile("remote-settings.json"), GameDataFile("links.json"));
}

void EnsureNoticeServices(ty::Engine& engine, const NoticeSettings& settings) {
    ty::ServiceHub* hub = engine.GetSystem<ty::ServiceHub>();
    if (!hub)
        hub = &engine.AddSystem<ty::ServiceHub>();
    // Each service is looked up separately, so a hub that already holds some of them gets just the
    // missing ones.
    if (!hub->Find<ty::NotificationService>()) {
        ty::LocalNotificationOptions notices;
        notices.showToast = ShowNotificationToast;
        hub->Emplace<ty::NotificationService, ty::LocalNotificationService>(std::move(notices));
    }
    if (!hub->Find<ty::ReviewService>()) {
        ty::LocalReviewOptions review;
        review.showPrompt = ShowReviewPrompt;
        hub->Emplace<ty::ReviewService, ty::LocalReviewService>(std::move(review));
    }
    // If a remote settings service is already installed, settings.remote goes unused.
    if (!hub->Find<ty::RemoteSettings>())
        hub->Emplace<ty::RemoteSettings, ty::LocalRemoteSettings>(settings.remote);
}

void BuildPlayerNotices() {
    const NoticeSettings settings = LoadNoticeSettings();
    // The services go in before any component is activated, so one that looks for its service
    // while waking can find it.
    EnsureNoticeServices(ty::Engine::Current(), settings);

    if (!RemoteConfigManager::Instance)
        Kept<RemoteConfigManager>("Remote settings").GetObject().SetActive(true);
    if (!PushNotifications::Instance) {
        auto& notices = Kept<PushNotifications>("Notifications");
        // Off in the game; a test run turns it on through the settings store.
        notices.EnableNotifications = ty::Settings().GetInt(kNotificationsTestKey, 0) == 1;
        notices.GetObject().SetActive(true);
    }
    if (!RatingOption::Instance) {
        auto& rating = Kept<RatingOption>("Rating");
        rating.storePage = settings.links.storePage;
        // The store page has to be set before this call wakes the component. Instance is tested
        // again afterwards, so the prompt is requested only while a RatingOption is registered.
        rating.GetObject().SetActive(true);
        // Nothing in the game asks for the prompt yet; a test run can, to see it.
        if (RatingOption::Instance && ty::Settings().GetInt(kRatingPromptTestKey, 0) == 1)
            rating.ShowPopUp();
    }
    if (!SocialLinks::Instance) {
        auto& links = Kept<SocialLinks>("Social links");
        links.developerPage = settings.links.developerPage;
        links.videoChannel = settings.links.videoChannel;
        links.GetObject().SetActive(true);
    }
}

}  // namespace content
