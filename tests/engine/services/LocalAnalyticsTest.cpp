// The local analytics service: what a line holds, when the waiting events reach the file, rotation, a full
// queue, a folder that cannot be written, and the events the service refuses.
#include "engine/services/LocalAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"
#include "engine/services/Service.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<json> ReadLines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        json parsed = json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// "2026-12-25T01:47:54.123Z"
bool IsUtcWithMilliseconds(const std::string& text) {
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i])
            return false;
    }
    return true;
}

class LocalAnalyticsTest : public testing::EngineTest {
  protected:
    void AddSystems(Engine& engine) override {
        hub_ = &engine.AddSystem<ServiceHub>();
        Install(options_);
    }
    void Install(LocalAnalyticsOptions options) {
        analytics_ = &hub_->Emplace<Analytics, LocalAnalytics>(std::move(options));
    }
    void StartSending() {
        analytics_->Start();
        analytics_->SetSending(true);
    }
    std::vector<json> Lines() const { return ReadLines(analytics_->File()); }

    LocalAnalyticsOptions options_;
    ServiceHub* hub_ = nullptr;
    LocalAnalytics* analytics_ = nullptr;
};

TEST_F(LocalAnalyticsTest, EachEventIsOneJsonLineWithItsKindIdFieldsAndStamps) {
    StartSending();
    RunSeconds(1.5);
    const struct {
        const char* name;
        std::function<void(Analytics&)> record;
        json expected;  // kind, id and fields
    } cases[] = {
        {"design",
         [](Analytics& a) { a.RecordDesignEvent("PlaytimeMoreThan(s):40"); },
         {{"kind", "design"}, {"id", "PlaytimeMoreThan(s):40"}, {"fields", json::object()}}},
        {"progress start",
         [](Analytics& a) { a.RecordProgressEvent(ProgressStatus::Start, "2", "2", std::nullopt); },
         {{"kind", "progress"}, {"id", "2"}, {"fields", {{"status", "start"}, {"level", "2"}}}}},
        {"progress complete",
         [](Analytics& a) { a.RecordProgressEvent(ProgressStatus::Complete, "3", "3", 250); },
         {{"kind", "progress"},
          {"id", "3"},
          {"fields", {{"status", "complete"}, {"level", "3"}, {"score", 250}}}}},
        {"business",
         [](Analytics& a) { a.RecordBusinessEvent("USD", 125, "AdRevenue", "", "local ad network"); },
         {{"kind", "business"},
          {"id", ""},
          {"fields",
           {{"currency", "USD"},
            {"amount", 125},
            {"itemType", "AdRevenue"},
            {"cartType", "local ad network"}}}}},
    };
    for (const auto& c : cases)
        c.record(*analytics_);
    ASSERT_TRUE(analytics_->Flush());
    const std::vector<json> lines = Lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const json& line = lines[i];
        EXPECT_EQ(line["seq"], i + 1);
        EXPECT_EQ(line["kind"], cases[i].expected["kind"]);
        EXPECT_EQ(line["id"], cases[i].expected["id"]);
        EXPECT_EQ(line["fields"], cases[i].expected["fields"]);
        EXPECT_NEAR(line["gameTime"].get<double>(), 1.5, 0.02);
        EXPECT_TRUE(IsUtcWithMilliseconds(line["wallClock"].get<std::string>())) << line["wallClock"];
    }
    EXPECT_EQ(analytics_->File(), DataFolder() / "analytics" / "events.jsonl");
}

TEST_F(LocalAnalyticsTest, WaitingEventsReachTheFileAtPauseQuitSceneLoadIntervalAndHalfAQueue) {
    const struct {
        const char* name;
        int events;
        int quietFrames;  // frames before the moment, in which nothing may be written
        std::function<void(Engine&)> moment;
    } cases[] = {
        {"pause", 1, 2, [](Engine& e) { e.Pause(true); }},
        {"quit", 1, 2, [](Engine& e) { e.Quit(); }},
        {"scene load", 1, 2,
         [](Engine& e) {
             const int scene = e.GetScenes().Register("next", [] {});
             e.GetScenes().LoadNow(scene);
         }},
        {"flush interval", 1, 2,
         [](Engine& e) {
             for (int i = 0; i < 5 * 60 + 1; ++i)
                 e.Frame(1.0f / 60.0f);
         }},
        {"half the queue", 4, 0, [](Engine& e) { e.Frame(1.0f / 60.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalAnalyticsOptions options;
        options.folder = DataFolder() / c.name;
        options.queueCapacity = 8;
        options.flushSeconds = 5.0;
        Install(options);
        StartSending();
        for (int i = 0; i < c.events; ++i)
            analytics_->RecordDesignEvent("Moment:1");
        RunFrames(c.quietFrames);
        EXPECT_EQ(Lines().size(), 0u) << "written before its moment";
        c.moment(GetEngine());
        EXPECT_EQ(Lines().size(), size_t(c.events));
        EXPECT_EQ(analytics_->Waiting(), 0u);
        GetEngine().Pause(false);
    }
}

TEST_F(LocalAnalyticsTest, EventsWaitingWhenTheServiceGoesAwayAreWritten) {
    StartSending();
    analytics_->RecordDesignEvent("Last:1");
    const fs::path file = analytics_->File();
    Restart();  // the engine ends without a quit, as a test or a crash of the loop would
    ASSERT_EQ(ReadLines(file).size(), 1u);
}

TEST_F(LocalAnalyticsTest, TheFileIsRotatedBySizeAndOneOldFileIsKept) {
    LocalAnalyticsOptions options;
    options.maxFileBytes = 4096;
    options.queueCapacity = 64;
    Install(options);
    StartSending();
    const int events = 200;  // about 30 KiB of lines: several rotations
    for (int i = 1; i <= events; ++i) {
        analytics_->RecordDesignEvent("Rotate:" + std::to_string(i));
        if (i % 10 == 0) {
            ASSERT_TRUE(analytics_->Flush());
        }
    }
    ASSERT_TRUE(fs::exists(analytics_->OldFile()));
    EXPECT_LE(fs::file_size(analytics_->File()), options.maxFileBytes);
    EXPECT_LE(fs::file_size(analytics_->OldFile()), options.maxFileBytes);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(analytics_->File().parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2) << "only the current file and one old one";
    // The two files hold the newest events, old file first, without a gap.
    std::vector<json> lines = ReadLines(analytics_->OldFile());
    const std::vector<json> current = Lines();
    lines.insert(lines.end(), current.begin(), current.end());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["seq"], events);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["seq"].get<int>(), lines[i - 1]["seq"].get<int>() + 1);
    EXPECT_GT(fs::file_size(analytics_->OldFile()), options.maxFileBytes - 256) << "the old file was full";
}

TEST_F(LocalAnalyticsTest, AFullQueueDropsTheOldestCountsThemAndSaysSoOnce) {
    LocalAnalyticsOptions options;
    options.queueCapacity = 8;
    Install(options);
    StartSending();
    for (int i = 1; i <= 20; ++i)
        analytics_->RecordDesignEvent("Burst:" + std::to_string(i));
    EXPECT_EQ(analytics_->Dropped(), 12u);
    EXPECT_EQ(log_->Count("the oldest are dropped"), 1);
    ASSERT_TRUE(analytics_->Flush());
    const std::vector<json> lines = Lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.front()["id"], "Burst:13");
    EXPECT_EQ(lines.back()["id"], "Burst:20");
}

TEST_F(LocalAnalyticsTest, AFolderThatCannotBeWrittenIsOneErrorAndTheEventsWaitForIt) {
    // A file where the folder should be: no folder can be made, whoever runs the test.
    const fs::path blocked = DataFolder() / "blocked";
    std::ofstream(blocked) << "not a folder";
    LocalAnalyticsOptions options;
    options.folder = blocked / "analytics";
    options.queueCapacity = 16;
    options.flushSeconds = 1.0;
    Install(options);
    StartSending();
    for (int i = 0; i < 5; ++i) {
        analytics_->RecordDesignEvent("Blocked:1");
        RunSeconds(2.0);
        GetEngine().Pause(true);
        GetEngine().Pause(false);
    }
    EXPECT_EQ(log_->Count("cannot be written"), 1);
    EXPECT_EQ(analytics_->Waiting(), 5u);

    fs::remove(blocked);
    GetEngine().Pause(true);
    EXPECT_EQ(analytics_->Waiting(), 0u);
    EXPECT_EQ(ReadLines(analytics_->File()).size(), 5u);
    EXPECT_TRUE(log_->Contains("takes events again"));
}

TEST_F(LocalAnalyticsTest, RefusedAndUnsentEventsNeverReachTheFile) {
    const std::string part32(32, 'a');
    const struct {
        const char* name;
        bool started;
        bool sending;
        std::function<void(Analytics&)> record;
        const char* logged;  // empty: counted as unsent, nothing logged
    } cases[] = {
        {"before Start", false, false, [](Analytics& a) { a.RecordDesignEvent("Early:1"); }, "not started"},
        {"sending off", true, false, [](Analytics& a) { a.RecordDesignEvent("Off:1"); }, ""},
        {"six parts", true, true, [](Analytics& a) { a.RecordDesignEvent("a:b:c:d:e:f"); }, "more than 5"},
        {"a part of 33", true, true, [&](Analytics& a) { a.RecordDesignEvent(part32 + "a:1"); },
         "longer than 32"},
        {"empty id", true, true, [](Analytics& a) { a.RecordDesignEvent(""); }, "it is empty"},
        {"long level text", true, true,
         [](Analytics& a) {
             a.RecordProgressEvent(ProgressStatus::Start, "name", std::string(65, '9'), std::nullopt);
         },
         "longer than a record holds"},
        {"long cart type", true, true,
         [](Analytics& a) { a.RecordBusinessEvent("USD", 1, "AdRevenue", "", std::string(65, 'x')); },
         "longer than a record holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalAnalyticsOptions options;
        options.folder = DataFolder() / c.name;
        Install(options);
        if (c.started)
            analytics_->Start();
        analytics_->SetSending(c.sending);
        log_->Clear();
        c.record(*analytics_);
        EXPECT_EQ(analytics_->Waiting(), 0u);
        EXPECT_FALSE(analytics_->Flush() && fs::exists(analytics_->File()) && !Lines().empty());
        if (*c.logged) {
            EXPECT_EQ(analytics_->Refused(), 1u);
            EXPECT_TRUE(log_->ContainsAt(LogLevel::Warning, c.logged));
        } else {
            EXPECT_EQ(analytics_->Unsent(), 1u);
        }
    }
}

TEST_F(LocalAnalyticsTest, TextsThatNeedEscapingOrAreNotUtf8StillReadBack) {
    StartSending();
    const struct {
        std::string id;
        std::string readBack;
    } cases[] = {
        {"Quote\"d:1", "Quote\"d:1"},
        {"Back\\slash:1", "Back\\slash:1"},
        {"Tab\tand\nline:1", "Tab\tand\nline:1"},
        {std::string("Bell\x07:1"), std::string("Bell\x07:1")},
        {"Caf\xc3\xa9:1", "Caf\xc3\xa9:1"},
        {"Bad\xff:1", "Bad\xef\xbf\xbd:1"},
        {"Cut\xe2\x82:1", "Cut\xef\xbf\xbd\xef\xbf\xbd:1"},
    };
    for (const auto& c : cases)
        analytics_->RecordDesignEvent(c.id);
    ASSERT_TRUE(analytics_->Flush());
    const std::vector<json> lines = Lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["id"], cases[i].readBack);
}

}  // namespace
}  // namespace ty
