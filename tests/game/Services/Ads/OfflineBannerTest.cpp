// The offline banner against a server of the test's own: only a plain 200 counts as online — a 204, an
// error status, a dead port or an address that is not a web address show the banner — and the check runs
// again before every interstitial.
#include "game/Services/Ads/OfflineBanner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/SceneObject.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Service.h"
#include "game/Services/Ads/InterstitialManager.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

namespace {

using ty::testing::HttpRoute;
using ty::testing::LocalHttpServer;

// Runs OfflineBanner with the curl client against a local server and reads the verdict from the
// active state of the banner object. Make wires the component while its object is inactive, and
// RunUntilChecked runs frames until enough checks have finished; only then is the banner compared.
// The count of finished checks adds up per component, so waiting for a repeated check means asking
// for 2, not 1.
class OfflineBannerTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        engine.AddSystem<ty::ServiceHub>().Emplace<ty::HttpClient, ty::CurlHttpClient>();
    }
    OfflineBanner& Make(const std::string& address) {
        ty::SceneObject& o = ty::SceneObject::Create("offline check");
        // Kept inactive until button and checkAddress are set, so the component does not start
        // without a banner, which would make it switch itself off.
        o.SetActive(false);
        auto& check = o.Add<OfflineBanner>();
        check.button = &ty::SceneObject::Create("banner", &o.GetTransform());
        check.checkAddress = address;
        o.SetActive(true);
        return check;
    }
    // Frames (with a little real time for the server) until `checks` checks have finished.
    bool RunUntilChecked(const OfflineBanner& check, int checks) {
        // The answer arrives over a socket in real time, so the limit is 10 s of wall clock, not a
        // number of frames. A check that never finishes gives false instead of a hanging test.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (check.ChecksFinished() < checks && std::chrono::steady_clock::now() < until) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return check.ChecksFinished() >= checks;
    }
};

TEST_F(OfflineBannerTest, OnlyAPlain200HidesTheBanner) {
    LocalHttpServer server({
        {"/", {HttpRoute::Kind::Answer, 200, "hello"}},
        {"/portal", {HttpRoute::Kind::Answer, 204, ""}},
        {"/broken", {HttpRoute::Kind::Answer, 503, "down"}},
        {"/closed", {HttpRoute::Kind::Close}},
    });
    const struct {
        std::string address;
        bool shown;
    } cases[] = {
        {server.Address("/"), false},      {server.Address("/portal"), true},
        {server.Address("/broken"), true}, {server.Address("/closed"), true},
        {"http://127.0.0.1:1/", true},     {"file:///etc/hostname", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        OfflineBanner& check = Make(c.address);
        RunFrames(1);
        EXPECT_FALSE(check.button->IsActive()) << "hidden until the check says otherwise";
        ASSERT_TRUE(RunUntilChecked(check, 1));
        EXPECT_EQ(check.button->IsActive(), c.shown);
        // A finished check must leave no request running in the client.
        EXPECT_EQ(ty::FindService<ty::HttpClient>()->RunningCount(), 0u);
        // The frame after Destroy lets the object go before the next case builds its own.
        ty::Destroy(check.GetObject());
        RunFrames(1);
    }
    const std::vector<std::string> methods = server.RequestedMethods();
    // The loop below would pass on an empty list, so at least one request must have been seen.
    ASSERT_FALSE(methods.empty());
    for (const std::string& m : methods)
        EXPECT_EQ(m, "HEAD");
}

TEST_F(OfflineBannerTest, EveryInterstitialAttemptChecksAgain) {
    LocalHttpServer server({{"/", {HttpRoute::Kind::Answer, 204, ""}}});
    OfflineBanner& check = Make(server.Address("/"));
    ASSERT_TRUE(RunUntilChecked(check, 1));
    EXPECT_TRUE(check.button->IsActive());
    // Raised by hand, the static event stands for the schedule's attempt, and no ad objects are
    // needed.
    InterstitialManager::OnTryShowInterstitial.Raise();
    ASSERT_TRUE(RunUntilChecked(check, 2));
    // The finished count alone could rise without traffic; two paths at the server show that the
    // second check really asked again.
    EXPECT_EQ(server.RequestedPaths().size(), 2u);
}

TEST_F(OfflineBannerTest, WithoutABannerTheCheckSwitchesItselfOff) {
    // This object is active from the start and button is never set, unlike in Make.
    ty::SceneObject& o = ty::SceneObject::Create("offline check");
    auto& check = o.Add<OfflineBanner>();
    RunFrames(2);
    EXPECT_FALSE(check.IsEnabled());
}

}  // namespace
