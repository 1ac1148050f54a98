// Notifications: the device's local notifications — a channel to post on, notices scheduled for a moment
// of the device's clock, and the notice that brought the player back.
//
// The game registers its channel once, then schedules notices on it (each fires once, at its time) and
// cancels them all when the player returns. The service's clock is the device's wall clock (not game
// time): a notice set for tomorrow fires tomorrow whether or not the game ran in between. OpenedFrom()
// names the notice that opened this run of the game, if one did. LocalNotificationService
// (LocalNotifications.h) is the desktop's. Depends on Service.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/Service.h"

namespace ty {

using WallTime = std::chrono::system_clock::time_point;

// How far a channel's notices may show on a locked screen.
enum class LockScreenVisibility { Secret, Private, Public };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    // 0 none, 2 low, 3 default, 4 high.
    int importance = 3;
    LockScreenVisibility lockScreen = LockScreenVisibility::Private;
    bool showBadge = false;
    bool lights = false;
    bool vibration = false;
    bool bypassDoNotDisturb = false;
};

struct Notification {
    std::string title;
    std::string text;
    WallTime fireTime{};
};

using NotificationId = int64_t;
inline constexpr NotificationId kNoNotification = 0;

class NotificationService : public Service {
  public:
    // The device's clock, by which notices fire.
    virtual WallTime Now() const = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules the notice on a registered channel; kNoNotification (logged) when it is refused.
    virtual NotificationId Send(const Notification& notice, std::string_view channelId) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllShown() = 0;
    // The notice that opened this run of the game, if one did.
    virtual std::optional<Notification> OpenedFrom() const = 0;
};

}  // namespace ty
