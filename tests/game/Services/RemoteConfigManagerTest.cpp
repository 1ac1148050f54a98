// Remote settings: one fetch at start, through libcurl from a server of the tests' own or from the data
// folder's file when no address is set; "adsFrequency" taken only when it is a number of seconds that fits,
// and FetchCompleted raised for every configuration that came, never for a fetch that brought none.
#include "game/Services/RemoteConfigManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/services/HttpClient.h"
#include "engine/services/LocalRemoteSettings.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

namespace {

using ty::testing::HttpRoute;
using ty::testing::LocalHttpServer;

// The fixture counts FetchCompleted in completed_ and leaves the settings service out of
// AddSystems, because each case needs its own options. The order in a test is therefore fixed:
// UseSettings first, then Make, whose manager starts the fetch, then frames until it is answered.
class RemoteConfigManagerTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        RemoteConfigManager::Instance = nullptr;
        EngineTest::SetUp();
        RemoteConfigManager::FetchCompleted.Add(this, [this] { ++completed_; });
    }
    void TearDown() override {
        // The event is static, so the handler must be removed before the fixture it writes to is
        // gone.
        RemoteConfigManager::FetchCompleted.Remove(this);
        EngineTest::TearDown();
    }
    void AddSystems(ty::Engine& engine) override {
        auto& hub = engine.AddSystem<ty::ServiceHub>();
        http_ = &hub.Emplace<ty::HttpClient, ty::CurlHttpClient>();
        hub_ = &hub;
    }
    void UseSettings(ty::LocalRemoteSettingsOptions options) {
        hub_->Emplace<ty::RemoteSettings, ty::LocalRemoteSettings>(std::move(options));
    }
    // A later copy destroys its object, so the pointer goes through a Ref, which gives null
    // instead of a dangling address once the component is gone.
    RemoteConfigManager* Make() {
        ty::SceneObject& o = ty::SceneObject::Create("Remote settings");
        o.SetActive(false);
        ty::Ref<RemoteConfigManager> manager(&o.Add<RemoteConfigManager>());
        o.SetActive(true);
        return manager.Get();
    }
    // Frames until the fetch has been answered, waiting for the network between them.
    void RunUntilAnswered(double seconds = 10.0) {
        // The loop is a limit and not a fixed wait: 10 s at 60 frames each makes at most 600
        // frames.
        for (int i = 0; i < int(seconds * 60.0); ++i) {
            if (http_->RunningCount() > 0)
                http_->WaitForNetwork(20);
            RunFrames(1);
            // The cast holds because UseSettings is the one place that registers this service,
            // always as LocalRemoteSettings. Without an earlier UseSettings there would be no
            // service to ask.
            const auto* settings =
                static_cast<ty::LocalRemoteSettings*>(ty::FindService<ty::RemoteSettings>());
            // During the first three frames, i = 0 to 2, a count of zero may only mean that the
            // fetch has not begun yet. The earliest return is thus after the fourth frame.
            if (i > 2 && settings->RunningFetches() == 0)
                return;
        }
    }
    void WriteConfigFile(const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before a fetch can read it.
        std::ofstream(DataFolder() / "remote-config.json") << text;
    }

    ty::ServiceHub* hub_ = nullptr;
    ty::CurlHttpClient* http_ = nullptr;
    int completed_ = 0;
};

// completes and hasFrequency are separate because a configuration can arrive and be announced
// without a usable interval; frequency is then expected to stay 0.
struct ServedCase {
    const char* name;
    int status;
    std::string body;
    bool completes;
    bool hasFrequency;
    float frequency;
    const char* logged;
};

// The cases pin the lower bound from both sides: 30 is taken and 29.5 is not. Numbers given as
// text or as a switch are refused instead of converted, and 1e12 is refused as too large.
TEST_F(RemoteConfigManagerTest, AServedConfigurationIsFetchedThroughHttpAndItsIntervalCheckedBeforeUse) {
    const ServedCase cases[] = {
        {"a fitting interval", 200, R"({"adsFrequency": 45})", true, true, 45.0f, "fetched from"},
        {"a whole config", 200, R"({"other": [1, 2], "adsFrequency": 120.5})", true, true, 120.5f,
         "\"other\""},
        {"the lowest interval", 200, R"({"adsFrequency": 30})", true, true, 30.0f, "fetched from"},
        {"no adsFrequency", 200, R"({"something": true})", true, false, 0.0f, "has no \"adsFrequency\""},
        {"a text", 200, R"({"adsFrequency": "60"})", true, false, 0.0f, "\"adsFrequency\" is"},
        {"a switch", 200, R"({"adsFrequency": true})", true, false, 0.0f, "\"adsFrequency\" is"},
        {"below 30 s", 200, R"({"adsFrequency": 29.5})", true, false, 0.0f, "\"adsFrequency\" is"},
        {"zero", 200, R"({"adsFrequency": 0})", true, false, 0.0f, "\"adsFrequency\" is"},
        {"negative", 200, R"({"adsFrequency": -60})", true, false, 0.0f, "\"adsFrequency\" is"},
        {"past a day", 200, R"({"adsFrequency": 1e12})", true, false, 0.0f, "\"adsFrequency\" is"},
        {"not an object", 200, R"([45])", false, false, 0.0f, "not a JSON object"},
        {"not JSON", 200, "adsFrequency=45", false, false, 0.0f, "not a JSON object"},
        {"a server error", 500, R"({"adsFrequency": 45})", false, false, 0.0f, "HTTP status 500"},
    };
    for (const ServedCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server({{"/config", {HttpRoute::Kind::Answer, c.status, c.body}}});
        Restart();
        RemoteConfigManager::Instance = nullptr;
        completed_ = 0;
        log_->Clear();
        // The service joins the hub of the engine that Restart has just made, and it must be there
        // before Make wakes the manager.
        UseSettings({.address = server.Address("/config")});
        Make();
        RunUntilAnswered();
        EXPECT_EQ(server.RequestedPaths().size(), 1u);
        // {"adsFrequency": "60"} is a valid configuration with an unusable value, so it completes
        // without an interval; [45] is no JSON object and does not complete.
        EXPECT_EQ(completed_, c.completes ? 1 : 0);
        EXPECT_EQ(RemoteConfigManager::HasAdFrequency(), c.hasFrequency);
        EXPECT_FLOAT_EQ(RemoteConfigManager::adFrequency(), c.frequency);
        EXPECT_TRUE(log_->Contains(c.logged));
    }
}

TEST_F(RemoteConfigManagerTest, WithoutAnAddressTheDataFoldersFileIsRead) {
    const struct {
        const char* name;
        const char* address;
        const char* file;  // null: no file
        bool completes;
        float frequency;
        const char* logged;
    } cases[] = {
        {"the file", "", R"({"adsFrequency": 90})", true, 90.0f, "remote-config.json"},
        {"no file", "", nullptr, false, 0.0f, "the file does not exist"},
        {"a broken file", "", "{\"adsFrequency\": ", false, 0.0f, "not a JSON object"},
        {"not a web address", "file:///etc/passwd", R"({"adsFrequency": 75})", true, 75.0f,
         "is not an http:// or https:// address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        RemoteConfigManager::Instance = nullptr;
        completed_ = 0;
        log_->Clear();
        // The file written for the previous case is removed, or the case without a file would read
        // that one and complete.
        std::filesystem::remove(DataFolder() / "remote-config.json");
        if (c.file)
            WriteConfigFile(c.file);
        UseSettings({.address = c.address});
        Make();
        RunUntilAnswered();
        EXPECT_EQ(completed_, c.completes ? 1 : 0);
        // The expected flag follows from the number: 90 means an interval was taken, 0 means none
        // was. For the address that is not a web address, 75 shows that the data folder's file was
        // read instead.
        EXPECT_EQ(RemoteConfigManager::HasAdFrequency(), c.frequency > 0.0f);
        EXPECT_FLOAT_EQ(RemoteConfigManager::adFrequency(), c.frequency);
        EXPECT_TRUE(log_->Contains(c.logged));
    }
}

TEST_F(RemoteConfigManagerTest, OneFetchPerRunEvenWhenTheStartSceneIsBuiltAgain) {
    WriteConfigFile(R"({"adsFrequency": 60})");
    UseSettings({});
    RemoteConfigManager* first = Make();
    RunFrames(1);
    // The second copy is made after the first has had a frame to start its fetch. The Ref is
    // checked a frame later, when the copy's object has to be gone.
    const ty::Ref<RemoteConfigManager> second(Make());
    RunFrames(1);
    EXPECT_FALSE(second) << "a later copy destroys its object";
    RunUntilAnswered();
    ASSERT_TRUE(RemoteConfigManager::Instance);
    EXPECT_EQ(RemoteConfigManager::Instance.Get(), first);
    // The kept copy's own counter shows that building a second one did not make it fetch again,
    // and completed_ shows that nobody else raised the event.
    EXPECT_EQ(first->Fetches(), 1);
    EXPECT_EQ(completed_, 1);
}

}  // namespace
