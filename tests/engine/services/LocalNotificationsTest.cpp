// The desktop's local notifications: notices kept in the data folder across a restart, a notice that came
// due while the game was closed as the one that opened the run, a due notice shown as a toast at its time
// and taken down, cancelling, and what is refused (sends and file entries alike).
#include "engine/services/LocalNotifications.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using ty::LocalNotificationService;
using ty::Notification;
using ty::WallTime;

// 2026-03-14 09:00 on the service's clock.
const WallTime kMorning = sys_days{year{2026} / 3 / 14} + 9h;

class LocalNotificationsTest : public ty::testing::EngineTest {
  protected:
    std::unique_ptr<LocalNotificationService> Make() {
        ty::LocalNotificationOptions options;
        options.clock = [this] { return now_; };
        options.toastSeconds = 2.0;
        options.showToast = [this](const Notification& notice) {
            toastTitles_.push_back(notice.title);
            ty::SceneObject& toast = ty::SceneObject::Create("toast");
            return ty::Ref<ty::SceneObject>(&toast);
        };
        auto service = std::make_unique<LocalNotificationService>(std::move(options));
        service->RegisterChannel({.id = "channel_id", .name = "Default Channel"});
        return service;
    }
    static Notification Notice(std::string title, WallTime at) { return {std::move(title), "come back", at}; }
    // Frames of real time with the service stepped in each, as the hub would.
    void Step(LocalNotificationService& service, int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            service.Update();
        }
    }
    void WriteFile(const std::string& text) { std::ofstream(DataFolder() / "notifications.json") << text; }

    WallTime now_ = kMorning;
    std::vector<std::string> toastTitles_;
};

TEST_F(LocalNotificationsTest, ScheduledNoticesSurviveARestartAndOneDueWhileAwayOpensTheNextRun) {
    {
        auto service = Make();
        EXPECT_NE(service->Send(Notice("first", kMorning + 20h), "channel_id"), ty::kNoNotification);
        EXPECT_NE(service->Send(Notice("second", kMorning + 30h), "channel_id"), ty::kNoNotification);
        EXPECT_EQ(service->Scheduled().size(), 2u);
    }
    // Back an hour later: both still wait, nothing opened this run.
    now_ = kMorning + 1h;
    {
        auto service = Make();
        ASSERT_EQ(service->Scheduled().size(), 2u);
        EXPECT_EQ(service->Scheduled()[0].notice.title, "first");
        EXPECT_EQ(service->Scheduled()[0].notice.fireTime, kMorning + 20h);
        EXPECT_FALSE(service->OpenedFrom());
    }
    // Back the next day after the first came due: it opened this run and waits no more.
    now_ = kMorning + 25h;
    {
        auto service = Make();
        ASSERT_TRUE(service->OpenedFrom());
        EXPECT_EQ(service->OpenedFrom()->title, "first");
        ASSERT_EQ(service->Scheduled().size(), 1u);
        EXPECT_EQ(service->Scheduled()[0].notice.title, "second");
    }
    now_ = kMorning + 26h;
    EXPECT_FALSE(Make()->OpenedFrom()) << "a notice opens one run only";
}

TEST_F(LocalNotificationsTest, ADueNoticeShowsAsAToastAtItsTimeAndGoesAfterItsSeconds) {
    auto service = Make();
    service->Send(Notice("soon", kMorning + 5s), "channel_id");
    Step(*service, 3);
    EXPECT_TRUE(toastTitles_.empty());
    now_ = kMorning + 5s;
    Step(*service, 1);
    ASSERT_EQ(toastTitles_.size(), 1u);
    EXPECT_EQ(toastTitles_[0], "soon");
    EXPECT_TRUE(service->IsToastShowing());
    EXPECT_TRUE(service->Scheduled().empty());
    ASSERT_EQ(service->Shown().size(), 1u);
    Step(*service, 60);  // one second
    EXPECT_TRUE(service->IsToastShowing());
    Step(*service, 70);
    EXPECT_FALSE(service->IsToastShowing());
    // Fired is fired: the next run does not count it as its opener.
    EXPECT_FALSE(Make()->OpenedFrom());
}

TEST_F(LocalNotificationsTest, CancellingClearsTheWaitingTheShownAndTheToast) {
    auto service = Make();
    service->Send(Notice("now", kMorning), "channel_id");
    service->Send(Notice("later", kMorning + 1h), "channel_id");
    Step(*service, 1);
    ASSERT_TRUE(service->IsToastShowing());
    service->CancelAllScheduled();
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_EQ(service->Shown().size(), 1u);
    service->CancelAllShown();
    Step(*service, 1);
    EXPECT_TRUE(service->Shown().empty());
    EXPECT_FALSE(service->IsToastShowing());
    now_ = kMorning + 2h;
    EXPECT_FALSE(Make()->OpenedFrom()) << "a cancelled notice is gone from the file too";
}

TEST_F(LocalNotificationsTest, SendsThatDoNotFitAreRefusedWithALogLine) {
    auto service = Make();
    const struct {
        const char* name;
        std::string channel;
        Notification notice;
        const char* logged;
    } cases[] = {
        {"unknown channel", "other", Notice("t", kMorning + 1h), "channel is not registered"},
        {"long title", "channel_id", Notice(std::string(129, 't'), kMorning + 1h), "too long"},
        {"before 1970", "channel_id", Notice("t", WallTime(-1h)), "outside 1970-2200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        EXPECT_EQ(service->Send(c.notice, c.channel), ty::kNoNotification);
        EXPECT_TRUE(log_->Contains(c.logged));
    }
    for (size_t i = 0; i < LocalNotificationService::kMaxWaiting; ++i)
        ASSERT_NE(service->Send(Notice("pile", kMorning + 1h), "channel_id"), ty::kNoNotification);
    log_->Clear();
    EXPECT_EQ(service->Send(Notice("one too many", kMorning + 1h), "channel_id"), ty::kNoNotification);
    EXPECT_TRUE(log_->Contains("64 notices are waiting"));
}

TEST_F(LocalNotificationsTest, AFileThatIsNotANoticeFileIsMovedAsideAndBadEntriesAreSkipped) {
    WriteFile("{\"scheduled\": 3}");
    auto first = Make();
    EXPECT_TRUE(first->Scheduled().empty());
    EXPECT_TRUE(log_->Contains("is not a notification file"));
    EXPECT_FALSE(ty::Files::Exists(DataFolder() / "notifications.json"));

    const std::string later = std::to_string(ty::WallTimeToUnixMilliseconds(kMorning + 1h));
    WriteFile(R"({"nextId": 9, "scheduled": [
        {"id": 1, "channel": "channel_id", "title": "kept", "text": "x", "fireTime": )" +
              later + R"(},
        {"id": 2, "channel": "channel_id", "title": 5, "text": "x", "fireTime": )" +
              later + R"(},
        {"id": 3, "channel": "channel_id", "title": "no time", "text": "x"},
        {"id": 4, "channel": "channel_id", "title": "far", "text": "x", "fireTime": 1e300},
        "not an object"]})");
    log_->Clear();
    auto second = Make();
    ASSERT_EQ(second->Scheduled().size(), 1u);
    EXPECT_EQ(second->Scheduled()[0].notice.title, "kept");
    EXPECT_EQ(log_->Count("is not a whole notice"), 4);
    // Ids go on from the file's, so a new notice never takes an old one's.
    EXPECT_EQ(second->Send(Notice("new", kMorning + 2h), "channel_id"), 9);
}

}  // namespace
