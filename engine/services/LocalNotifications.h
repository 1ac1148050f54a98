// LocalNotificationService: the desktop's local notifications — scheduled notices kept in a file of the
// data folder, shown as a toast in the game's interface when their time comes.
//
// Scheduled notices live in "<data folder>/notifications.json" (options.file to put them elsewhere):
//   {"nextId":3,"scheduled":[{"id":2,"channel":"channel_id","title":"...","text":"...","fireTime":<unix
//   ms>}]}
// written atomically at every change, so they survive a restart or a crash. The file is read once, when
// the service is made (the start of a run): a notice whose time passed while the game was not running
// was delivered while the player was away, and the latest of them counts as the notice that opened this
// run (OpenedFrom) — a desktop has no tray to tap, coming back is the answer to it. While the game runs,
// the service looks at the clock every frame and shows a due notice as a toast built by options.showToast
// (the game's is content/NotificationToast) for toastSeconds of real time; a later one replaces it.
// Channels are kept for the run only; a notice on a channel that was not registered is refused.
// A file that is not a notification file is moved aside (Files::KeepAside) and logged; an entry that does
// not fit (a wrong type, a title over 128 or a text over 512 bytes, a time outside 1970-2200) is skipped
// with a log line. At most 64 notices wait at once; more are refused, so the file stays small.
// Depends on Files, JsonFields, Log, Time, Ref and Notifications — not on the interface, which sits above.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/Notifications.h"

namespace ty {

class SceneObject;

// Builds the toast that shows a notice and returns its root (empty when none could be built).
using NotificationToastBuilder = std::function<Ref<SceneObject>(const Notification& notice)>;

struct LocalNotificationOptions {
    std::filesystem::path file;          // the data folder's "notifications.json" when empty
    std::function<WallTime()> clock;     // the system clock when empty (tests set the time)
    NotificationToastBuilder showToast;  // without one a due notice is only logged
    double toastSeconds = 5.0;           // real time a toast stays up
};

class LocalNotificationService final : public NotificationService {
  public:
    static constexpr size_t kMaxWaiting = 64;
    static constexpr size_t kMaxTitleLength = 128;
    static constexpr size_t kMaxTextLength = 512;
    static constexpr size_t kMaxChannelIdLength = 64;

    struct Entry {
        NotificationId id = kNoNotification;
        std::string channel;
        Notification notice;
    };

    explicit LocalNotificationService(LocalNotificationOptions options = {});
    ~LocalNotificationService() override;
    LocalNotificationService(const LocalNotificationService&) = delete;
    LocalNotificationService& operator=(const LocalNotificationService&) = delete;

    WallTime Now() const override;
    void RegisterChannel(const NotificationChannel& channel) override;
    NotificationId Send(const Notification& notice, std::string_view channelId) override;
    void CancelAllScheduled() override;
    void CancelAllShown() override;
    std::optional<Notification> OpenedFrom() const override { return openedFrom_; }
    void Update() override;

    // Waiting to fire, soonest first.
    const std::vector<Entry>& Scheduled() const { return scheduled_; }
    // Fired in this run and not cancelled yet, oldest first.
    const std::vector<Entry>& Shown() const { return shown_; }
    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    bool IsToastShowing() const;
    const std::filesystem::path& File() const { return file_; }

  private:
    void Load();
    bool Write();
    const NotificationChannel* FindChannel(std::string_view id) const;
    void Show(const Entry& entry);

    LocalNotificationOptions options_;
    std::filesystem::path file_;
    std::vector<NotificationChannel> channels_;
    std::vector<Entry> scheduled_;
    std::vector<Entry> shown_;
    std::optional<Notification> openedFrom_;
    NotificationId nextId_ = 1;
    Ref<SceneObject> toast_;
    double toastEnds_ = 0.0;
};

// Unix milliseconds of a wall time, and back; what the notification file holds.
int64_t WallTimeToUnixMilliseconds(WallTime time);
WallTime WallTimeFromUnixMilliseconds(int64_t milliseconds);

}  // namespace ty
