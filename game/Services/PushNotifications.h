// PushNotifications: one come-back notice, scheduled each time the game goes to the background or quits
// and cancelled when the player returns.
//
// Everything hangs on EnableNotifications, which is off: while it is off every step does nothing (the
// object is not even kept across scenes). Switched on, the component waits for the consent step
// (PrivacyManager::OnInitialize), registers its channel at the end of that frame and from then on
// schedules the notice 20 hours ahead at every pause and at quit, and clears every scheduled and shown
// notice at every resume. Several pauses without a resume leave several notices waiting, as the service
// keeps them. When this run was opened from a notice, "Opened from Notification: " + its title goes to the
// analytics — as soon as the analytics service is started, which in the start scene is a moment later.
// The first copy wins and is kept across scenes; a later copy destroys its object.
#pragma once

#include <chrono>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Notifications.h"

class PushNotifications : public ty::Component {
  public:
    static inline ty::Ref<PushNotifications> Instance;

    static constexpr const char* kChannelId = "channel_id";
    static constexpr const char* kChannelName = "Default Channel";
    static constexpr const char* kChannelDescription = "Generic notifications";
    static constexpr const char* kTitle = "Where are you? :(";
    static constexpr const char* kText = "I'm waiting for you here at the Beach :)";
    static constexpr const char* kOpenedEvent = "Opened from Notification: ";
    static constexpr std::chrono::hours kComeBackDelay{20};
    // How long the opened-from report waits for the analytics service to start.
    static constexpr float kReportWaitSeconds = 30.0f;

    // The master switch; off in this game (content may switch it on for a test run).
    bool EnableNotifications = false;
    // The channel has been registered.
    bool init = false;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

    // The handler of the consent step's end.
    void RequestAuth();
    // Sends the come-back notice to the notification service.
    void ScheduleNotification();

    static ty::NotificationChannel Channel();

  private:
    ty::Routine RequestAuthorization();
    ty::Routine ReportOpened(std::string title);
};
