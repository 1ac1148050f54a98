/*
 * Ties a come-back notice to the app's pause, resume and quit calls. The kept copy subscribes to
 * the consent event, which starts a routine that sets `init` and registers the channel; the pause
 * and quit handlers return early until then. Separately, a run opened from a notice starts a
 * routine that reports it to the analytics.
 */
#include "game/Services/PushNotifications.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/services/Service.h"
#include "game/Services/Analytics/KestroAnalytics.h"
#include "game/Services/PrivacyManager.h"

namespace {

// Looks the service up on each use, so callers must handle null; they stay silent because the
// warning is logged here.
ty::NotificationService* Notices() {
    ty::NotificationService* service = ty::FindService<ty::NotificationService>();
    if (!service)
        ty::Log::Warning("PushNotifications: no notification service installed; nothing is scheduled");
    return service;
}

bool AnalyticsStarted() {
    const ty::Analytics* analytics = ty::FindService<ty::Analytics>();
    return analytics && analytics->IsStarted();
}

}  // namespace

ty::NotificationChannel PushNotifications::Channel() {
    ty::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = kChannelName;
    channel.description = kChannelDescription;
    channel.importance = 3;
    channel.lockScreen = ty::LockScreenVisibility::Private;
    channel.showBadge = false;
    channel.lights = false;
    channel.vibration = false;
    channel.bypassDoNotDisturb = false;
    return channel;
}

void PushNotifications::OnWake() {
    if (!EnableNotifications)
        return;
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void PushNotifications::OnEnabled() {
    // Relies on OnWake having set Instance. A second copy on its way out fails this test, so it
    // neither subscribes nor reports the opening again.
    if (!EnableNotifications || Instance.Get() != this)
        return;
    if (ty::NotificationService* service = Notices()) {
        if (const std::optional<ty::Notification> opener = service->OpenedFrom())
            StartRoutine(ReportOpened(opener->title));
    }
    PrivacyManager::OnInitialize.Add(this, [this] { RequestAuth(); });
}

void PushNotifications::OnDisabled() {
    PrivacyManager::OnInitialize.Remove(this);
}

// The title is taken by value because the caller's notification is gone before this routine ends.
ty::Routine PushNotifications::ReportOpened(std::string title) {
    // The analytics service starts with the analytics object, which the start scene does not hold yet.
    float waited = 0.0f;
    while (!AnalyticsStarted()) {
        // The service is tested before the time, so one that starts in the frame where the limit
        // passes is still reported.
        if (waited > kReportWaitSeconds) {
            ty::Log::Warning(
                "PushNotifications: the analytics service did not start within {} s; '{}{}' is "
                "not reported",
                kReportWaitSeconds, kOpenedEvent, title);
            co_return;
        }
        co_await ty::NextFrame();
        waited += ty::Time::RealDelta();
    }
    KestroGames::Analytics::KestroAnalytics::CustomEvent(kOpenedEvent + title);
}

void PushNotifications::RequestAuth() {
    if (!EnableNotifications)
        return;
    StartRoutine(RequestAuthorization());
}

ty::Routine PushNotifications::RequestAuthorization() {
    co_await ty::EndOfFrame();
    // From here on the pause and quit handlers act; they look the service up again themselves.
    init = true;
    if (ty::NotificationService* service = Notices())
        service->RegisterChannel(Channel());
}

void PushNotifications::ScheduleNotification() {
    if (!EnableNotifications)
        return;
    ty::NotificationService* service = Notices();
    if (!service)
        return;
    ty::Notification notice;
    notice.title = kTitle;
    notice.text = kText;
    // Counted from the service's own clock: a pause at 18:00 gives a notice at 14:00 the next day.
    notice.fireTime = service->Now() + kComeBackDelay;
    service->Send(notice, kChannelId);
}

void PushNotifications::OnAppPause(bool paused) {
    if (!EnableNotifications || !init)
        return;
    if (paused) {
        ScheduleNotification();
        return;
    }
    if (ty::NotificationService* service = Notices()) {
        // Waiting notices are cancelled as well as shown ones, so none comes up while the player
        // is in the game.
        service->CancelAllScheduled();
        service->CancelAllShown();
    }
}

void PushNotifications::OnAppQuit() {
    if (!EnableNotifications || !init)
        return;
    ScheduleNotification();
}
