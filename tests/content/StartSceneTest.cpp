// The game from its start scene: the consent step and the consent form on a first start, the first course
// loading after them, and neither shown again on the next start.
#include "content/StartScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/ServiceSettings.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/HttpClient.h"
#include "engine/services/LocalConsentPlatform.h"
#include "engine/ui/UiRect.h"
#include "game/Services/GdprConsent.h"
#include "game/Services/PrivacyManager.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

namespace content {
namespace {

using ty::testing::HttpRoute;

// Runs the real scenes on a test engine and looks at them from outside: objects are found by name,
// pressed through the input, and judged by what is shown and stored.
class StartSceneTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This flag is static and outlives the engine, so an EU answer from one test would
        // otherwise reach the next.
        PrivacyManager::EU_user = false;
        RegisterScenes();
    }
    void TearDown() override {
        // Puts back the empty path, so that a settings file chosen by one test is not used by the
        // next.
        UseServiceSettingsFile({});
        EngineTest::TearDown();
    }
    void OpenStart() {
        ASSERT_EQ(GetEngine().GetScenes().IndexOf(kStartSceneName), 0) << "the start scene comes first";
        GetEngine().GetScenes().LoadNow(0);
    }
    int Active() { return GetEngine().GetScenes().ActiveIndex(); }
    // Returns the first live object of that name, or null. Templates and objects already marked
    // destroyed are skipped because AllObjects can still list them. An inactive object is found
    // too; Shown adds the check that it is active.
    static ty::SceneObject* Find(std::string_view name) {
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Name() == name && !o->IsTemplate() && !o->IsDestroyed())
                return o;
        }
        return nullptr;
    }
    static bool Shown(std::string_view name) {
        ty::SceneObject* o = Find(name);
        return o && o->IsActiveInTree();
    }
    void Tap(std::string_view name) {
        ty::SceneObject* o = Find(name);
        // A failed assertion here leaves only this helper, so no press is made but the calling
        // test goes on.
        ASSERT_TRUE(o && o->Get<ty::UiRect>()) << name;
        Input().PressAt(o->Get<ty::UiRect>()->ScreenRect().Center());
        // The press and the release each get a frame of their own, so the interface sees the
        // button go down and then come up.
        RunFrames(1);
        Input().Release();
        RunFrames(1);
    }
    // Looks the service up on each call, because Restart replaces the platform and a kept
    // reference would point at the old one. The cast is unchecked and relies on the engine having
    // installed the local platform.
    ty::LocalConsentPlatform& Platform() {
        return static_cast<ty::LocalConsentPlatform&>(*ty::FindService<ty::ConsentPlatform>());
    }
};

TEST_F(StartSceneTest, AFirstStartOutsideTheEuGoesToTheCourseAndAsksForConsentOnceThere) {
    OpenStart();
    RunFrames(1);
    EXPECT_TRUE(Shown("Start canvas"));
    RunSeconds(1.0);
    EXPECT_FALSE(Shown("Terms panel")) << "no look-up is configured: outside the EU";
    EXPECT_EQ(GetEngine().GetScenes().NameOf(Active()), kCourseSceneName);
    // The default of -1 tells a key that was never written from a stored 0 or 1.
    EXPECT_EQ(ty::Settings().GetInt(PrivacyManager::consentKey, -1), 1);
    EXPECT_EQ(Platform().FormsShown(), 1);
    ASSERT_TRUE(Shown("Consent panel")) << "the consent form stays up over the course";
    EXPECT_FALSE(Shown("Privacy button"));

    Tap("Accept");
    RunFrames(2);
    EXPECT_FALSE(Shown("Consent panel"));
    // An optional keeps a refusal apart from no answer at all.
    EXPECT_EQ(Platform().StoredAnswer(), std::optional<bool>(true));
    EXPECT_EQ(ty::Settings().GetInt(GdprConsent::privacyOptionRequiredKey, -1), 1);
    EXPECT_TRUE(Shown("Privacy button")) << "the way to change the choice is there from now on";

    // The next start: neither the terms nor the form, and the course a second later.
    Restart();
    // The restarted engine has an empty scene list, so the scenes must be registered again before
    // the start scene can be opened.
    RegisterScenes();
    OpenStart();
    // The two waits bracket the one-second delay: at 0.9 s the start scene is still active, and at
    // 1.2 s the course has come.
    RunSeconds(0.9);
    EXPECT_EQ(Active(), 0);
    RunSeconds(0.3);
    EXPECT_EQ(GetEngine().GetScenes().NameOf(Active()), kCourseSceneName);
    RunFrames(5);
    EXPECT_EQ(Platform().FormsShown(), 0);
    EXPECT_FALSE(Shown("Consent panel"));
    EXPECT_FALSE(Shown("Terms panel"));
    EXPECT_TRUE(Shown("Privacy button"));
}

TEST_F(StartSceneTest, AFirstStartInTheEuWaitsOnTheTermsUntilTheyAreAccepted) {
    // The first route answers with the player's address and the second with the region for that
    // address. The second path is matched only if the look-up puts the first answer into it.
    ty::testing::LocalHttpServer server(
        {{"/ip", {HttpRoute::Kind::Answer, 200, "198.51.100.4"}},
         {"/geo/198.51.100.4/json/", {HttpRoute::Kind::Answer, 200, R"({"in_eu":true})"}}});
    const std::filesystem::path settings = DataFolder() / "services.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the settings are pointed at it.
    std::ofstream(settings) << R"({"privacy":{"addressEcho":")" << server.Address("/ip")
                            << R"(","geolocation":")" << server.Address("/geo/")
                            << R"(","privacyPage":"https://tumbleyard.example/p"}})";
    UseServiceSettingsFile(settings);
    OpenStart();
    auto* http = static_cast<ty::CurlHttpClient*>(ty::FindService<ty::HttpClient>());
    ASSERT_NE(http, nullptr);
    // The look-up runs over a real local connection, so the loop gives the network time between
    // frames while a request is running. The limit of 300 frames makes a missing panel fail the
    // test instead of hanging it.
    for (int i = 0; i < 300 && !Shown("Terms panel"); ++i) {
        if (http->RunningCount() > 0)
            http->WaitForNetwork(50);
        RunFrames(1);
    }
    ASSERT_TRUE(Shown("Terms panel"));
    // Three seconds is well past the one second after which a start outside the EU moves on, so
    // the terms are what holds the scene.
    RunSeconds(3.0);
    EXPECT_EQ(Active(), 0) << "no course before the terms are accepted";
    EXPECT_FALSE(ty::Settings().Has(PrivacyManager::consentKey));

    Tap("Privacy");
    EXPECT_TRUE(Shown("Privacy panel"));
    Tap("Back");
    EXPECT_FALSE(Shown("Privacy panel"));
    Tap("Accept");
    RunSeconds(1.2);
    EXPECT_EQ(GetEngine().GetScenes().NameOf(Active()), kCourseSceneName);
    EXPECT_TRUE(PrivacyManager::EU_user);
}

// Each return to the start scene builds the consent step for its new panels; the manager kept from the
// visit before must not stay beside the new one.
TEST_F(StartSceneTest, ReturningToTheStartSceneKeepsOneConsentManager) {
    // Counts live managers among all objects, not just through Instance, which could show only one
    // of them.
    auto managers = [] {
        int count = 0;
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (!o->IsTemplate() && !o->IsDestroyed() && o->Get<PrivacyManager>())
                ++count;
        }
        return count;
    };
    OpenStart();
    RunSeconds(1.2);
    ASSERT_EQ(GetEngine().GetScenes().NameOf(Active()), kCourseSceneName);
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        GetEngine().GetScenes().LoadNow(0);
        // The frames let the new scene start and the manager of the visit before go away before
        // the count.
        RunFrames(2);
        EXPECT_EQ(managers(), 1);
        ASSERT_TRUE(PrivacyManager::Instance);
        EXPECT_EQ(PrivacyManager::Instance->firstLaunchOption.Get(), Find("Terms panel"))
            << "the manager left is the one of this visit";
        RunSeconds(1.2);
        EXPECT_EQ(GetEngine().GetScenes().NameOf(Active()), kCourseSceneName) << "the course comes again";
    }
    // The manager is also there once the course has loaded, so it outlives the start scene that
    // built it.
    EXPECT_EQ(managers(), 1);
}

}  // namespace
}  // namespace content
