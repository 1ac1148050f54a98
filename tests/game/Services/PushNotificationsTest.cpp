// The come-back notice: idle while its switch is off (the game's setting); switched on, registered once the
// consent step is over, scheduled 20 hours ahead at every pause and at quit, cleared at every resume, and
// the analytics told when a notice brought the player back.
#include "game/Services/PushNotifications.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalNotifications.h"
#include "game/Services/Analytics/KestroAnalytics.h"
#include "game/Services/PrivacyManager.h"
#include "support/EngineTest.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using KestroGames::Analytics::KestroAnalytics;
using nlohmann::json;

// The tests count from nine in the morning, so a notice 20 hours ahead falls at 9 + 20 = 29, which
// is five o'clock the next morning.
const ty::WallTime kMorning = sys_days{year{2026} / 3 / 14} + 9h;

// The fixture runs the real notice and analytics services, with a clock the tests set through
// now_. Results are read from two places: the notices the service still holds or has shown, and
// the events the analytics wrote to their file.
class PushNotificationsTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        // Both instances are static and are cleared before the engine starts, so that no test
        // begins with a reference from the one before.
        PushNotifications::Instance = nullptr;
        KestroAnalytics::Instance = nullptr;
        EngineTest::SetUp();
    }
    void AddSystems(ty::Engine& engine) override {
        auto& hub = engine.AddSystem<ty::ServiceHub>();
        ty::LocalNotificationOptions options;
        // The clock reads now_ at each call, so assigning now_ in a test moves the service's time
        // at once, independently of the frames that are run.
        options.clock = [this] { return now_; };
        notices_ = &hub.Emplace<ty::NotificationService, ty::LocalNotificationService>(std::move(options));
        analytics_ = &hub.Emplace<ty::Analytics, ty::LocalAnalytics>();
    }
    PushNotifications& Make(bool enabled) {
        ty::SceneObject& o = ty::SceneObject::Create("Notifications");
        o.SetActive(false);
        auto& push = o.Add<PushNotifications>();
        // The switch is set while the object is inactive, so that it already has its value when
        // the component wakes.
        push.EnableNotifications = enabled;
        o.SetActive(true);
        return push;
    }
    void StartAnalytics() {
        ty::SceneObject::Create("Analytics").Add<KestroAnalytics>();
        RunFrames(1);
    }
    std::vector<std::string> DesignIds() {
        // Events have to be flushed to the file before it is read. The file holds one JSON object
        // per line, and only those of kind "design" give an id here.
        analytics_->Flush();
        std::vector<std::string> ids;
        std::ifstream in(analytics_->File());
        std::string line;
        while (std::getline(in, line)) {
            const json e = json::parse(line);
            if (e["kind"] == "design")
                ids.push_back(e["id"]);
        }
        return ids;
    }
    bool Reported(const std::string& id) {
        const std::vector<std::string> ids = DesignIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    ty::WallTime now_ = kMorning;
    ty::LocalNotificationService* notices_ = nullptr;
    ty::LocalAnalytics* analytics_ = nullptr;
};

TEST_F(PushNotificationsTest, SwitchedOffNothingIsRegisteredScheduledCancelledOrReported) {
    // A notice from an earlier run that came due while the game was closed, and one still waiting.
    {
        // This separate service plays an earlier run, 30 hours before. It sends one notice due an
        // hour before kMorning and one due an hour after, so at the restart the first has come due
        // and the second is still waiting. The block ends its life before the new engine starts.
        ty::LocalNotificationService earlier({.clock = [] { return kMorning - 30h; }});
        earlier.RegisterChannel(PushNotifications::Channel());
        earlier.Send({PushNotifications::kTitle, PushNotifications::kText, kMorning - 1h}, "channel_id");
        earlier.Send({PushNotifications::kTitle, PushNotifications::kText, kMorning + 1h}, "channel_id");
    }
    Restart();
    StartAnalytics();
    PushNotifications& push = Make(false);
    RunFrames(2);
    PrivacyManager::OnInitialize.Raise();
    RunFrames(2);
    // Pause, resume and quit are the moments at which a switched-on component schedules or
    // cancels, so all of them are gone through here.
    GetEngine().Pause(true);
    GetEngine().Pause(false);
    GetEngine().Pause(true);
    RunFrames(2);
    GetEngine().Quit();

    EXPECT_FALSE(push.init);
    EXPECT_FALSE(PushNotifications::Instance);
    EXPECT_TRUE(notices_->Channels().empty());
    ASSERT_EQ(notices_->Scheduled().size(), 1u) << "the waiting notice is neither cancelled nor joined";
    EXPECT_EQ(notices_->Scheduled()[0].notice.fireTime, kMorning + 1h);
    RunFrames(1);
    // The id is put together from the event's prefix, the notice's title and ":0", the same form
    // the last test finds when the switch is on.
    EXPECT_FALSE(Reported(std::string(PushNotifications::kOpenedEvent) + PushNotifications::kTitle + ":0"));
}

TEST_F(PushNotificationsTest, SwitchedOnAPauseAtNineSchedulesFiveNextMorningAndAResumeCancels) {
    PushNotifications& push = Make(true);
    RunFrames(1);
    GetEngine().Pause(true);
    EXPECT_TRUE(notices_->Scheduled().empty()) << "nothing before the consent step is over";
    GetEngine().Pause(false);

    PrivacyManager::OnInitialize.Raise();
    EXPECT_FALSE(push.init) << "registered at the end of the frame, not inside the raise";
    // Registration waits for the end of the frame, so one frame has to run before init and the
    // channel can be checked.
    RunFrames(1);
    ASSERT_TRUE(push.init);
    ASSERT_EQ(notices_->Channels().size(), 1u);
    const ty::NotificationChannel& channel = notices_->Channels()[0];
    EXPECT_EQ(channel.id, "channel_id");
    EXPECT_EQ(channel.name, "Default Channel");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, 3);
    EXPECT_EQ(channel.lockScreen, ty::LockScreenVisibility::Private);
    EXPECT_FALSE(channel.showBadge || channel.lights || channel.vibration || channel.bypassDoNotDisturb);

    GetEngine().Pause(true);
    ASSERT_EQ(notices_->Scheduled().size(), 1u);
    const ty::Notification& notice = notices_->Scheduled()[0].notice;
    EXPECT_EQ(notice.title, "Where are you? :(");
    EXPECT_EQ(notice.text, "I'm waiting for you here at the Beach :)");
    EXPECT_EQ(notice.fireTime, sys_days{year{2026} / 3 / 15} + 5h);

    // The resume comes three hours later, well before the 20 hours are over, so the notice is
    // still waiting and can be cancelled.
    now_ = kMorning + 3h;
    GetEngine().Pause(false);
    EXPECT_TRUE(notices_->Scheduled().empty());
    RunFrames(1);
    // At 21 hours the notice would have been due for an hour; an empty list of shown notices
    // therefore proves the cancelling and not just a lack of time.
    now_ = kMorning + 21h;
    RunFrames(1);
    EXPECT_TRUE(notices_->Shown().empty()) << "a cancelled notice never fires";
}

// Only a resume clears notices, and none happens between the pause and the quit. Both therefore
// schedule one, each 20 hours from its own moment: five o'clock and one minute past five.
TEST_F(PushNotificationsTest, APauseAndThenQuittingLeaveTwoNoticesWaiting) {
    Make(true);
    PrivacyManager::OnInitialize.Raise();
    RunFrames(1);
    GetEngine().Pause(true);
    now_ = kMorning + 1min;
    GetEngine().Quit();
    ASSERT_EQ(notices_->Scheduled().size(), 2u);
    EXPECT_EQ(notices_->Scheduled()[0].notice.fireTime, kMorning + 20h);
    EXPECT_EQ(notices_->Scheduled()[1].notice.fireTime, kMorning + 1min + 20h);
}

TEST_F(PushNotificationsTest, ARunOpenedFromTheNoticeReportsItsTitleOnceTheAnalyticsStart) {
    {
        // The earlier run's notice comes due one minute before kMorning, so the restarted service
        // finds it already fired and takes it as what opened this run.
        ty::LocalNotificationService earlier({.clock = [] { return kMorning - 20h; }});
        earlier.RegisterChannel(PushNotifications::Channel());
        earlier.Send({PushNotifications::kTitle, PushNotifications::kText, kMorning - 1min}, "channel_id");
    }
    Restart();
    ASSERT_TRUE(notices_->OpenedFrom());
    // As in the start scene: the notice component wakes before any analytics object exists.
    Make(true);
    // These frames pass with no analytics object to report to. The component must hold the report
    // back and send it once StartAnalytics has created one.
    RunFrames(3);
    StartAnalytics();
    RunFrames(2);
    EXPECT_TRUE(Reported("Opened from Notification: Where are you? :(:0"));
}

}  // namespace
