// The game's analytics doorway: play-time steps, the periodic save, its static reports as they reach the
// local analytics file, and its single copy across scenes.
#include "game/Services/Analytics/KestroAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Service.h"
#include "support/EngineTest.h"

namespace KestroGames::Analytics {
namespace {

using nlohmann::json;

// Plays KestroAnalytics on a stepped clock and reads its reports back from the file of JSON lines
// that LocalAnalytics writes. Open loads a scene with one component and runs its first frame, in
// which the start's play-time step is reported; DesignIds then picks the design events in file
// order. Tests that restart the engine do not rely on an empty file: they skip the events counted
// beforehand or look at the last one. The play-time total lives in the settings, where the next
// start picks it up.
class KestroAnalyticsTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        service_ = &engine.AddSystem<ty::ServiceHub>().Emplace<ty::Analytics, ty::LocalAnalytics>();
    }
    // A scene with the analytics object, as the game's scenes have it; runs its first frame.
    KestroAnalytics& Open(const char* scene = "analytics scene", float firstFrame = kFrame) {
        LoadScene(
            [this] {
                ty::SceneObject& o = ty::SceneObject::Create("Analytics");
                built_ = &o.Add<KestroAnalytics>();
                built_->revenueCartType = "test network";
            },
            scene);
        RunFrames(1, firstFrame);
        return *built_;
    }
    // Every event the file holds so far.
    std::vector<json> Events() {
        // Without the flush the file could lag behind the reports just made.
        service_->Flush();
        std::vector<json> events;
        std::ifstream in(service_->File());
        std::string line;
        while (std::getline(in, line))
            events.push_back(json::parse(line));
        return events;
    }
    std::vector<std::string> DesignIds() {
        std::vector<std::string> ids;
        for (const json& e : Events()) {
            if (e["kind"] == "design")
                ids.push_back(e["id"]);
        }
        return ids;
    }
    // The fallback of -1 tells a missing key from a stored total, which is at least 40 once a
    // start has been reported.
    float StoredPlaytime() { return ty::Settings().GetFloat(KestroAnalytics::MinutesPlaytime, -1.0f); }

    ty::LocalAnalytics* service_ = nullptr;
    KestroAnalytics* built_ = nullptr;
};

TEST_F(KestroAnalyticsTest, PlaytimeIsReportedAtStartAndAfterEachStepOfMoreThanFortySeconds) {
    // Frames of a quarter second add up exactly, so "more than 40 s" can be tested at 40 s itself.
    const struct {
        const char* name;
        // A start adds 40 to what is stored before any time is played: no key counts as 0 and
        // gives 40, while 80 gives 120.
        std::optional<float> storedBefore;
        // With the first frame, 159 make 160 quarter seconds, exactly 40.0 s, and no step. 160
        // make 40.25 s and one step; 321 make 80.5 s, which is 40.25 s twice.
        int quarterSecondFrames;  // after the first frame
        std::vector<std::string> ids;
        float stored;
    } cases[] = {
        {"first start", std::nullopt, 0, {"PlaytimeMoreThan(s):40"}, 40.0f},
        {"exactly 40 s is not more", std::nullopt, 159, {"PlaytimeMoreThan(s):40"}, 40.0f},
        {"just past 40 s", std::nullopt, 160, {"PlaytimeMoreThan(s):40", "PlaytimeMoreThan(s):80"}, 80.0f},
        {"two steps",
         std::nullopt,
         321,
         {"PlaytimeMoreThan(s):40", "PlaytimeMoreThan(s):80", "PlaytimeMoreThan(s):120"},
         120.0f},
        {"a later start", 80.0f, 0, {"PlaytimeMoreThan(s):120"}, 120.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ty::Settings().RemoveAll();
        if (c.storedBefore)
            ty::Settings().SetFloat(KestroAnalytics::MinutesPlaytime, *c.storedBefore);
        // Counted after the restart and before the scene loads, so the erase below leaves just
        // this case's ids.
        const size_t before = DesignIds().size();
        LoadScene([] { ty::SceneObject::Create("Analytics").Add<KestroAnalytics>(); });
        RunFrames(1 + c.quarterSecondFrames, 0.25f);
        std::vector<std::string> ids = DesignIds();
        ids.erase(ids.begin(), ids.begin() + long(before));
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(StoredPlaytime(), c.stored);
    }
}

TEST_F(KestroAnalyticsTest, ASecondStartAfterOneStepGoesFromEightyToOneHundredTwenty) {
    Open();
    // One step fits into 40.5 s, so the start's 40 becomes 80, and the next start adds its own 40.
    RunSeconds(40.5);
    ASSERT_EQ(StoredPlaytime(), 80.0f);
    GetEngine().Quit();
    Restart();
    Open();
    EXPECT_EQ(DesignIds().back(), "PlaytimeMoreThan(s):120");
    EXPECT_EQ(StoredPlaytime(), 120.0f);
}

TEST_F(KestroAnalyticsTest, TheEleventhAndTwentySecondStepsAskForThePeriodicSave) {
    Open();
    std::vector<double> saves;
    const ty::SubscriptionId id =
        KestroAnalytics::OnPeriodicSave.Add([&saves] { saves.push_back(ty::Time::NowPrecise()); });
    // Ten steps end shortly after 400 s. The start's step does not count towards the save, or the
    // first save would already fall there.
    RunSeconds(439.0);
    EXPECT_TRUE(saves.empty()) << "ten steps do not save";
    RunSeconds(442.0);
    // The event is static and the handler holds a reference to the local saves, so it must be gone
    // before the test returns.
    KestroAnalytics::OnPeriodicSave.Remove(id);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_NEAR(saves[0], 440.0, 0.5);
    // Each step ends on the first frame past 40 s, so the overshoot adds up. At 60 frames a second
    // 22 steps can drift by about 0.37 s, hence the wider tolerance than for the first save.
    EXPECT_NEAR(saves[1], 880.0, 1.0);
    EXPECT_EQ(DesignIds().size(), 23u) << "the start step and 22 more";
}

TEST_F(KestroAnalyticsTest, NoPlaytimePassesWhileTheTimeScaleIsZero) {
    Open();
    ty::Time::SetScale(0.0f);
    RunFrames(60 * 100);  // 100 s of real time
    EXPECT_EQ(DesignIds(), std::vector<std::string>{"PlaytimeMoreThan(s):40"});
    ty::Time::SetScale(1.0f);
    RunSeconds(40.1);
    EXPECT_EQ(DesignIds().back(), "PlaytimeMoreThan(s):80");
}

TEST_F(KestroAnalyticsTest, DesignReportsFormTheirIdsAsTheGameSendsThem) {
    Open();
    // CustomEvent writes the shortest text of the float, so 0.1f gives 0.1 and 40.0f gives 40, and
    // a call without a value reports 0. UpgradeEvent cuts towards zero: -2.9 becomes -2, where
    // rounding down would give -3.
    const struct {
        std::function<void()> report;
        const char* id;
    } cases[] = {
        {[] { KestroAnalytics::CustomEvent("Saw", 40.0f); }, "Saw:40"},
        {[] { KestroAnalytics::CustomEvent("Saw", 2.5f); }, "Saw:2.5"},
        {[] { KestroAnalytics::CustomEvent("Saw", 0.1f); }, "Saw:0.1"},
        {[] { KestroAnalytics::CustomEvent("RateUsClicked"); }, "RateUsClicked:0"},
        {[] { KestroAnalytics::CustomEvent("NotRated"); }, "NotRated:0"},
        {[] { KestroAnalytics::CustomEvent("Opened from Notification: Come back"); },
         "Opened from Notification: Come back:0"},
        {[] { KestroAnalytics::UpgradeEvent("Saw", 2.9f); }, "Saw:2"},
        {[] { KestroAnalytics::UpgradeEvent("Saw", -2.9f); }, "Saw:-2"},
        {[] { KestroAnalytics::UpgradeEvent("MoreSpeedCorn", 150.0f); }, "MoreSpeedCorn:150"},
    };
    for (const auto& c : cases)
        c.report();
    std::vector<std::string> ids = DesignIds();
    ids.erase(ids.begin());  // the start's play-time step
    // The loop indexes cases by the number of ids, so the sizes must agree before it runs.
    ASSERT_EQ(ids.size(), std::size(cases));
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], cases[i].id);
}

TEST_F(KestroAnalyticsTest, ReportsOfValuesThatHaveNoTextAreLoggedAndNotSent) {
    Open();
    const size_t before = Events().size();
    KestroAnalytics::CustomEvent("Saw", std::numeric_limits<float>::quiet_NaN());
    // 3e9 lies above 2,147,483,647, the largest 32-bit int. In C++ converting a float to an
    // integer type that cannot hold it is undefined, so such values have to be refused before the
    // conversion.
    KestroAnalytics::UpgradeEvent("Saw", 3e9f);
    KestroAnalytics::UpgradeEvent("Saw", std::numeric_limits<float>::infinity());
    // Revenue is sent in cents, so this would be 1e14.
    KestroAnalytics::RevenueTracking(1e12);
    EXPECT_EQ(Events().size(), before);
    EXPECT_EQ(log_->Count("not reported"), 4);
}

TEST_F(KestroAnalyticsTest, LevelCompleteIsSentOnlyFromTwoSecondsAfterTheStart) {
    const struct {
        // The limit is inclusive: 1.75 s is refused and 2.0 s is sent.
        double at;
        bool sent;
    } cases[] = {{0.5, false}, {1.75, false}, {2.0, true}, {30.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Restart();
        Open("analytics scene", 0.25f);
        // Open has already run one frame. For 1.75 s, int(7.0 + 0.5) - 1 gives 6 more frames, 7
        // quarter seconds in all; the 0.5 rounds to the nearest frame.
        RunFrames(int(c.at * 4.0 + 0.5) - 1, 0.25f);
        ASSERT_NEAR(ty::Time::NowPrecise(), c.at, 1e-9);
        KestroAnalytics::LevelComplete("4", 4, 1200);
        // The start's design event is always in the file, so back() is valid even when nothing was
        // sent, and its kind is then not progress.
        const json last = Events().back();
        EXPECT_EQ(last["kind"] == "progress", c.sent);
        if (c.sent) {
            EXPECT_EQ(last["fields"], json({{"status", "complete"}, {"level", "4"}, {"score", 1200}}));
        }
    }
}

TEST_F(KestroAnalyticsTest, LevelStartAndRevenueReachTheFileWithTheirFields) {
    Open();
    KestroAnalytics::LevelStart("course", 3);
    // 1.239 dollars become 123 cents: the rest is cut off, as rounding would give 124.
    KestroAnalytics::RevenueTracking(1.239);
    const std::vector<json> events = Events();
    // The start step, the level start and the revenue make three; the check also guards the index
    // size() - 2 below.
    ASSERT_GE(events.size(), 3u);
    const json& start = events[events.size() - 2];
    EXPECT_EQ(start["kind"], "progress");
    EXPECT_EQ(start["id"], "course");
    EXPECT_EQ(start["fields"], json({{"status", "start"}, {"level", "3"}}));
    const json& revenue = events.back();
    EXPECT_EQ(revenue["kind"], "business");
    EXPECT_EQ(revenue["id"], "");
    EXPECT_EQ(
        revenue["fields"],
        json(
            {{"currency", "USD"}, {"amount", 123}, {"itemType", "AdRevenue"}, {"cartType", "test network"}}));
}

TEST_F(KestroAnalyticsTest, PrefsAreWrittenOnlyWhenAbsent) {
    // The stored values differ from the defaults passed below, so returning or writing a default
    // would show.
    ty::Settings().SetFloat("kept float", 7.5f);
    ty::Settings().SetInt("kept int", 9);
    EXPECT_EQ(KestroAnalytics::GetFloatPref("kept float", 1.0f), 7.5f);
    EXPECT_EQ(KestroAnalytics::GetIntPref("kept int", 1), 9);
    EXPECT_EQ(KestroAnalytics::GetFloatPref("new float", 2.5f), 2.5f);
    EXPECT_EQ(KestroAnalytics::GetIntPref("new int", 4), 4);
    EXPECT_TRUE(ty::Settings().Has("new float"));
    EXPECT_EQ(ty::Settings().GetInt("new int"), 4);
}

TEST_F(KestroAnalyticsTest, TheFirstCopySurvivesSceneLoadsAndALaterCopyRemovesItself) {
    KestroAnalytics& first = Open("first");
    RunSeconds(10.0);
    Open("second");  // brings its own copy
    EXPECT_EQ(KestroAnalytics::Instance.Get(), &first);
    // Gives the second scene's copy time to remove itself before the copies are counted.
    RunFrames(1);
    std::vector<KestroAnalytics*> copies;
    ty::FindAll(copies, true);
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_NEAR(first.timer, 10.0f, 0.1f) << "the step timer went on across the load";
    // A second id would mean that the later copy had reported a start of its own before it went.
    EXPECT_EQ(DesignIds(), std::vector<std::string>{"PlaytimeMoreThan(s):40"}) << "one start, one step";
}

}  // namespace
}  // namespace KestroGames::Analytics
