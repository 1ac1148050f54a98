// The notice settings as data/ gives them (every value checked), and the start scene's notice objects: one
// of each per run, the notification switch off unless the test key asks for it.
#include "content/PlayerNotices.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content/GameData.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/LocalReviewService.h"
#include "game/Services/PushNotifications.h"
#include "game/Services/RatingOption.h"
#include "game/Services/RemoteConfigManager.h"
#include "game/Services/SocialLinks.h"
#include "support/EngineTest.h"

namespace content {
namespace {

class PlayerNoticesTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        // The instances are static and outlast a test, so one left by an earlier test would still
        // be set. They are cleared before the base class sets up its engine.
        PushNotifications::Instance = nullptr;
        RatingOption::Instance = nullptr;
        RemoteConfigManager::Instance = nullptr;
        SocialLinks::Instance = nullptr;
        EngineTest::SetUp();
    }
    // Gives each round of a test the state of a first start. Restart comes first, so that anything
    // the old engine leaves in the instances is cleared after it. The settings are wiped last, or
    // a test key set in one round would still hold in the next.
    void FreshStart() {
        Restart();
        PushNotifications::Instance = nullptr;
        RatingOption::Instance = nullptr;
        RemoteConfigManager::Instance = nullptr;
        SocialLinks::Instance = nullptr;
        ty::Settings().RemoveAll();
    }
    std::filesystem::path Write(const char* name, const std::string& text) {
        // The unnamed stream closes at the end of its statement, so the text is on disk before a
        // loader opens the path. A second call with the same name replaces the earlier text.
        const std::filesystem::path file = DataFolder() / name;
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(PlayerNoticesTest, TheShippedSettingsReadCleanly) {
    // With no paths given, the loader reads its default files.
    const NoticeSettings settings = LoadNoticeSettings();
    EXPECT_TRUE(settings.remote.address.empty()) << "the shipped game reads the data folder's file";
    EXPECT_EQ(settings.remote.timeoutMilliseconds, 10000);
    EXPECT_TRUE(SocialLinks::IsOpenable(settings.links.storePage));
    EXPECT_TRUE(SocialLinks::IsOpenable(settings.links.developerPage));
    EXPECT_TRUE(SocialLinks::IsOpenable(settings.links.videoChannel));
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Warning, "notice settings"));
}

TEST_F(PlayerNoticesTest, ValuesThatDoNotFitKeepTheirDefaultsWithALogLine) {
    // Each row puts one bad value in one of the two files and leaves the other harmless, so the
    // log line can be traced to that value. The field names are matched with their quotation
    // marks.
    const struct {
        const char* name;
        const char* remote;
        const char* links;
        const char* logged;
    } cases[] = {
        {"an address of another scheme", R"({"address": "ftp://x.example/c"})", "{}", "\"address\""},
        {"a timeout of an hour", R"({"timeoutSeconds": 3600})", "{}", "\"timeoutSeconds\""},
        {"a timeout as text", R"({"timeoutSeconds": "10"})", "{}", "\"timeoutSeconds\""},
        {"an answer of 10 bytes", R"({"maxBytes": 10})", "{}", "\"maxBytes\""},
        {"a store page on disk", "{}", R"({"storePage": "file:///tmp/x"})", "\"storePage\""},
        {"a channel with a space", "{}", R"({"videoChannel": "https://v.example/a b"})", "\"videoChannel\""},
        {"a page as a number", "{}", R"({"developerPage": 7})", "\"developerPage\""},
        {"not an object", "[1]", "{}", "is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three rows expect "timeoutSeconds" or "maxBytes" style field names in the same log, so a
        // line from the row before must not count for this one.
        log_->Clear();
        const NoticeSettings settings =
            LoadNoticeSettings(Write("remote.json", c.remote), Write("links.json", c.links));
        const NoticeSettings defaults;
        // All six values are compared in each row, which also shows that a refused value leaves
        // its neighbours alone. The file gives the timeout in seconds and the settings hold
        // milliseconds, so an hour taken by mistake would show here as 3600000.
        EXPECT_EQ(settings.remote.address, defaults.remote.address);
        EXPECT_EQ(settings.remote.timeoutMilliseconds, defaults.remote.timeoutMilliseconds);
        EXPECT_EQ(settings.remote.maxBytes, defaults.remote.maxBytes);
        EXPECT_EQ(settings.links.storePage, "");
        EXPECT_EQ(settings.links.developerPage, "");
        EXPECT_EQ(settings.links.videoChannel, "");
        EXPECT_TRUE(log_->Contains(c.logged));
    }
}

TEST_F(PlayerNoticesTest, TheStartSceneBuildsOneOfEachAndTheSwitchStaysOffWithoutTheTestKey) {
    for (const bool testKey : {false, true}) {
        SCOPED_TRACE(testKey ? "with the test key" : "as shipped");
        FreshStart();
        if (testKey)
            ty::Settings().SetInt(kNotificationsTestKey, 1);
        LoadScene(BuildPlayerNotices, "start");
        // Building the scene a second time must not start a second set of objects; the single
        // fetch expected below would become two if it did.
        LoadScene(BuildPlayerNotices, "start again");
        RunFrames(2);
        EXPECT_TRUE(RemoteConfigManager::Instance);
        EXPECT_TRUE(RatingOption::Instance);
        EXPECT_TRUE(SocialLinks::Instance);
        EXPECT_EQ(bool(PushNotifications::Instance), testKey);
        EXPECT_EQ(RemoteConfigManager::Instance->Fetches(), 1);
        // The settings are loaded afresh for the comparison, so the test holds whatever store page
        // the data folder names.
        EXPECT_EQ(RatingOption::Instance->storePage, LoadNoticeSettings().links.storePage);
        EXPECT_NE(ty::FindService<ty::NotificationService>(), nullptr);
        EXPECT_NE(ty::FindService<ty::ReviewService>(), nullptr);
        EXPECT_NE(ty::FindService<ty::RemoteSettings>(), nullptr);
    }
}

TEST_F(PlayerNoticesTest, TheRatingTestKeyAsksForThePromptAsTheStartSceneIsBuilt) {
    for (const bool testKey : {false, true}) {
        SCOPED_TRACE(testKey ? "with the test key" : "as shipped");
        FreshStart();
        if (testKey)
            ty::Settings().SetInt(kRatingPromptTestKey, 1);
        LoadScene(BuildPlayerNotices, "start");
        // Both rounds get the same time, so a count of zero without the key does not come from a
        // shorter wait.
        RunSeconds(1.2);
        // The cast is unchecked and relies on the start scene installing the local review service;
        // the check below catches a missing service, not one of another type.
        const auto* review = static_cast<ty::LocalReviewService*>(ty::FindService<ty::ReviewService>());
        ASSERT_NE(review, nullptr);
        EXPECT_EQ(review->Requests(), testKey ? 1 : 0);
        // The stored mark follows the request: it is there after the round that asked for the
        // prompt and absent after the other.
        EXPECT_EQ(ty::Settings().Has(RatingOption::PopUpHasShown), testKey);
    }
}

}  // namespace
}  // namespace content
