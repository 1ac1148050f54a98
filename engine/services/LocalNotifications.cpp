/*
 * Schedules notices inside the running game, shows them as toasts when due and keeps those still
 * waiting in a JSON file across runs. scheduled_ is held soonest first: Load sorts it, Send
 * inserts in place, and Update relies on it to look at the front alone. Each change to that list
 * is followed by Write, which stores all of it. Notices that came due between runs are not shown;
 * the latest of them becomes openedFrom_. Channels are not stored, so they must be registered in
 * each run before Send.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace ty {

namespace {

using JsonFields::Outcome;
using nlohmann::json;

constexpr size_t kMaxFileBytes = 256 * 1024;
// 1970-01-01 to 2200-01-01: what the clock's nanosecond count holds, with room to spare.
constexpr JsonFields::Range kFireTimeRange{0.0, 7258118400000.0};
constexpr JsonFields::Range kIdRange{1.0, 9007199254740992.0};

// Equal times compare as neither sooner, so the stable sort and upper_bound keep such notices in
// the order they came.
bool SoonerFirst(const LocalNotificationService::Entry& a, const LocalNotificationService::Entry& b) {
    return a.notice.fireTime < b.notice.fireTime;
}

}  // namespace

// Fractions of a millisecond are cut off, so a notice read back from the file can be due slightly
// earlier than the one that was sent.
int64_t WallTimeToUnixMilliseconds(WallTime time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

WallTime WallTimeFromUnixMilliseconds(int64_t milliseconds) {
    return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::milliseconds(milliseconds)));
}

LocalNotificationService::LocalNotificationService(LocalNotificationOptions options)
    : options_(std::move(options)) {
    // The path must be set before Load, which reads it.
    file_ = options_.file.empty() ? Engine::Current().DataFolder() / "notifications.json" : options_.file;
    Load();
}

// The toast belongs to its scene, which the engine frees.
LocalNotificationService::~LocalNotificationService() = default;

WallTime LocalNotificationService::Now() const {
    return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

// A missing or unreadable file simply means that nothing is scheduled. A file of the wrong shape
// is moved aside, whereas a single bad notice is skipped and the others are kept.
void LocalNotificationService::Load() {
    const std::optional<std::string> text = Files::ReadText(file_, kMaxFileBytes);
    if (!text)
        return;
    const json root = json::parse(*text, nullptr, false);
    const std::string path = file_.string();
    if (root.is_discarded() || !root.is_object() || !root.contains("scheduled") ||
        !root["scheduled"].is_array()) {
        Log::Warning("notifications: '{}' is not a notification file; moved aside, nothing is scheduled",
                     path);
        Files::KeepAside(file_);
        return;
    }
    JsonFields::ReadNumber(root, "nextId", nextId_, kIdRange, {path, "top level"});
    const WallTime now = Now();
    std::vector<Entry> overdue;
    const json& list = root["scheduled"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "scheduled notice " + std::to_string(i);
        const JsonFields::Place place{path, where};
        const json& item = list[i];
        Entry entry;
        int64_t fireTime = 0;
        const bool fits =
            item.is_object() &&
            JsonFields::ReadNumber(item, "id", entry.id, kIdRange, place) == Outcome::Read &&
            JsonFields::ReadText(item, "channel", entry.channel, kMaxChannelIdLength, place) ==
                Outcome::Read &&
            JsonFields::ReadText(item, "title", entry.notice.title, kMaxTitleLength, place) ==
                Outcome::Read &&
            JsonFields::ReadText(item, "text", entry.notice.text, kMaxTextLength, place) == Outcome::Read &&
            JsonFields::ReadNumber(item, "fireTime", fireTime, kFireTimeRange, place) == Outcome::Read;
        if (!fits) {
            Log::Warning(
                "notifications: '{}': {} is not a whole notice (id, channel, title, text, fireTime); "
                "skipped",
                path, where);
            continue;
        }
        // Overdue notices count towards the limit as well, although they will not stay scheduled.
        if (scheduled_.size() + overdue.size() >= kMaxWaiting) {
            Log::Warning("notifications: '{}' holds more than {} notices; the rest are dropped", path,
                         kMaxWaiting);
            break;
        }
        entry.notice.fireTime = WallTimeFromUnixMilliseconds(fireTime);
        // Keeps new ids clear of loaded ones even if the stored counter is behind: a counter of 5
        // and a notice with id 9 give 10.
        nextId_ = std::max(nextId_, entry.id + 1);
        (entry.notice.fireTime <= now ? overdue : scheduled_).push_back(std::move(entry));
    }
    std::stable_sort(scheduled_.begin(), scheduled_.end(), SoonerFirst);
    if (!overdue.empty()) {
        // The greatest element under SoonerFirst is the one due last. It is copied into
        // openedFrom_ because `overdue` ends with this method.
        const Entry& latest = *std::max_element(overdue.begin(), overdue.end(), SoonerFirst);
        openedFrom_ = latest.notice;
        Log::Info("notifications: {} notice(s) came due while the game was closed; opened from '{}'",
                  overdue.size(), latest.notice.title);
        // Stores the list without the overdue notices; otherwise the next start would find them
        // again and report the same opening.
        Write();
    }
}

// A failure changes nothing in memory: the callers ignore the result and the notices still fire
// during this run.
bool LocalNotificationService::Write() {
    json list = json::array();
    for (const Entry& e : scheduled_) {
        list.push_back({{"id", e.id},
                        {"channel", e.channel},
                        {"title", e.notice.title},
                        {"text", e.notice.text},
                        {"fireTime", WallTimeToUnixMilliseconds(e.notice.fireTime)}});
    }
    const json root = {{"nextId", nextId_}, {"scheduled", std::move(list)}};
    if (!Files::CreateFolder(file_.parent_path()) || !Files::WriteTextAtomic(file_, root.dump(2))) {
        Log::Error("notifications: '{}' could not be written; the scheduled notices last only this run",
                   file_.string());
        return false;
    }
    return true;
}

// The pointer leads into channels_, so it should not be kept across a call to RegisterChannel.
const NotificationChannel* LocalNotificationService::FindChannel(std::string_view id) const {
    for (const NotificationChannel& c : channels_) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty() || channel.id.size() > kMaxChannelIdLength) {
        Log::Warning("notifications: a channel id must have 1 to {} bytes; '{}' is not registered",
                     kMaxChannelIdLength, JsonFields::Cut(channel.id));
        return;
    }
    // Registering an id again replaces its channel in place, so an id occurs only once in the
    // list.
    for (NotificationChannel& c : channels_) {
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    }
    channels_.push_back(channel);
    Log::Debug("notifications: channel '{}' ({}) registered", channel.id, channel.name);
}

// Checks the same limits that Load applies, so that what is stored can be read back. A time
// already past is accepted and comes due at the next Update. The first check that fails names the
// problem, and nothing is changed.
NotificationId LocalNotificationService::Send(const Notification& notice, std::string_view channelId) {
    const char* problem = nullptr;
    if (!FindChannel(channelId))
        problem = "its channel is not registered; register it first";
    else if (notice.title.size() > kMaxTitleLength || notice.text.size() > kMaxTextLength)
        problem = "its title or text is too long (128 and 512 bytes at most)";
    else if (scheduled_.size() >= kMaxWaiting)
        problem = "64 notices are waiting already";
    else if (const int64_t ms = WallTimeToUnixMilliseconds(notice.fireTime);
             ms < 0 || double(ms) > kFireTimeRange.max)
        problem = "its time is outside 1970-2200";
    if (problem) {
        Log::Warning("notifications: '{}' on channel '{}' not scheduled: {}", JsonFields::Cut(notice.title),
                     JsonFields::Cut(channelId), problem);
        return kNoNotification;
    }
    // The counter moves on before Write so that the file holds the next free id; the entry is
    // moved from below, which is why the returned id is worked out from the counter.
    Entry entry{nextId_++, std::string(channelId), notice};
    // Finds the place after all notices of the same time: a new 20 among 10, 20, 30 goes between
    // the 20 and the 30.
    const auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), entry, SoonerFirst);
    scheduled_.insert(at, std::move(entry));
    Write();
    return nextId_ - 1;
}

// Notices already shown and an open toast stay. The id counter is not reset, so an id handed out
// earlier is not used again.
void LocalNotificationService::CancelAllScheduled() {
    if (scheduled_.empty())
        return;
    scheduled_.clear();
    Write();
}

// Touches neither the scheduled notices nor the file, since shown notices are not stored.
void LocalNotificationService::CancelAllShown() {
    shown_.clear();
    if (toast_)
        Destroy(*toast_);
    toast_ = {};
}

bool LocalNotificationService::IsToastShowing() const {
    return bool(toast_);
}

void LocalNotificationService::Show(const Entry& entry) {
    Log::Info("notifications: '{}' is due: {}", entry.notice.title, entry.notice.text);
    if (!options_.showToast)
        return;
    // There is room for one toast, so a newer notice replaces the one on screen and starts its own
    // full display time.
    if (toast_)
        Destroy(*toast_);
    toast_ = options_.showToast(entry.notice);
    toastEnds_ = Time::RealNowPrecise() + options_.toastSeconds;
}

// Ends an expired toast first, then moves every due notice from scheduled_ to shown_ and shows the
// last one moved.
void LocalNotificationService::Update() {
    if (toast_ && Time::RealNowPrecise() >= toastEnds_) {
        Destroy(*toast_);
        toast_ = {};
    }
    // Soonest first, so one look at the front tells whether anything is due.
    if (scheduled_.empty() || scheduled_.front().notice.fireTime > Now())
        return;
    const WallTime now = Now();
    size_t due = 0;
    // The list is sorted, so counting stops at the first notice still ahead: with times 10, 20, 30
    // and now 20, two are due, as a notice is due at its exact time.
    while (due < scheduled_.size() && scheduled_[due].notice.fireTime <= now)
        ++due;
    for (size_t i = 0; i < due; ++i)
        shown_.push_back(std::move(scheduled_[i]));
    scheduled_.erase(scheduled_.begin(), scheduled_.begin() + std::ptrdiff_t(due));
    // Written before the toast is built, so a notice that has been shown is no longer in the file
    // for the next start to find.
    Write();
    // Several at once (a pile of identical come-back notices) show as one toast: the latest.
    Show(shown_.back());
}

}  // namespace ty
