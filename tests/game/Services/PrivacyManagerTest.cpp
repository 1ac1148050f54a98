// The consent step on a first start and on later starts: the country look-up against a server of the
// tests' own (answers, failures, nonsense, silence), the terms panel, the key and OnInitialize.
#include "game/Services/PrivacyManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/services/Browser.h"
#include "engine/services/HttpClient.h"
#include "game/Services/Ads/AdsPrivacy.h"
#include "support/EngineTest.h"
#include "support/LocalHttpServer.h"

namespace {

using ty::testing::HttpRoute;
using ty::testing::LocalHttpServer;

constexpr const char* kEcho = "/ip";
constexpr const char* kAddress = "203.0.113.7";
const std::string kCountryPath = std::string("/geo/") + kAddress + "/json/";

HttpRoute Answer(std::string body, int status = 200) {
    return {HttpRoute::Kind::Answer, status, std::move(body)};
}

// Each test builds a manager with Make and then judges it from outside: by EU_user, the stored
// key, the terms panel, the values passed to AdsPrivacy, and OnInitialize, whose raises are
// counted in raised_ and timed in raisedAt_. EU_user, AdsPrivacy and OnInitialize are static, so
// the fixture has to reset or unhook them itself; a new engine does not do it.
class PrivacyManagerTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        PrivacyManager::EU_user = false;
        AdsPrivacy::Clear();
        // The handler is registered under this fixture's address, which is the key TearDown
        // removes it by. It notes the game time as well as the count, because several tests check
        // when the step ended.
        PrivacyManager::OnInitialize.Add(this, [this] {
            ++raised_;
            raisedAt_ = ty::Time::Now();
        });
    }
    void TearDown() override {
        // The event is static and outlives the fixture; a handler left behind would write to
        // members of a destroyed object on the next raise.
        PrivacyManager::OnInitialize.Remove(this);
        EngineTest::TearDown();
    }
    void AddSystems(ty::Engine& engine) override {
        auto& hub = engine.AddSystem<ty::ServiceHub>();
        // These plain pointers refer to services owned by the hub, so they are good only as long
        // as the engine they were made for.
        http_ = &hub.Emplace<ty::HttpClient, ty::CurlHttpClient>();
        browser_ = &hub.Emplace<ty::Browser, ty::DesktopBrowser>();
    }

    // The object stays inactive while the component is added and filled in, because activating it
    // is what wakes the manager; the panel and the addresses must be in place by then. The panel
    // also starts hidden, so a visible one can only have been opened by the code under test.
    PrivacyManager& Make(CountryLookupAddresses lookup) {
        panel_ = &ty::SceneObject::Create("terms panel");
        panel_->SetActive(false);
        ty::SceneObject& o = ty::SceneObject::Create("privacy manager");
        o.SetActive(false);
        auto& manager = o.Add<PrivacyManager>();
        manager.firstLaunchOption = panel_;
        manager.lookup = std::move(lookup);
        o.SetActive(true);
        return manager;
    }
    // Only the base of the country service is handed over; the manager must append the echoed
    // address and the rest of kCountryPath.
    CountryLookupAddresses At(const LocalHttpServer& server) const {
        return {server.Address(kEcho), server.Address("/geo/")};
    }
    // Frames of game time; while a request runs, each frame first waits (a little real time) for the
    // network, so a prompt local answer always lands well inside the look-up's game-time budget.
    void RunWithNetwork(double seconds) {
        const double end = ty::Time::Now() + seconds;
        // The small slack absorbs rounding in the summed frame times: without it, a clock that
        // ends a hair below the target would cost one frame too many.
        while (ty::Time::Now() < end - 1e-9) {
            // With no request running there is nothing to wait for, so the remaining frames pass
            // without spending real time.
            if (http_->RunningCount() > 0)
                http_->WaitForNetwork(50);
            RunFrames(1);
        }
    }
    bool KeyStored() { return ty::Settings().Has(PrivacyManager::consentKey); }
    // A new engine on a first start: nothing stored, nothing raised, nothing passed to the ads yet.
    void FirstStart() {
        Restart();
        // Stored settings survive a restart. A key left by the previous case would send the
        // manager down the path of a later start, and no look-up would run.
        ty::Settings().RemoveAll();
        raised_ = 0;
        // No raise can happen at a negative time, so a comparison with the expected moment fails
        // clearly if the event never came.
        raisedAt_ = -1.0;
        PrivacyManager::EU_user = false;
        AdsPrivacy::Clear();
        log_->Clear();
    }

    ty::CurlHttpClient* http_ = nullptr;
    ty::DesktopBrowser* browser_ = nullptr;
    ty::SceneObject* panel_ = nullptr;
    int raised_ = 0;
    double raisedAt_ = -1.0;
};

// The cases follow the look-up step by step: the echo must succeed and be an IP address, then the
// country answer must be a JSON object, and only an "in_eu" of true, as a switch or as text,
// counts as the EU. Whatever breaks off earlier ends as outside the EU.
TEST_F(PrivacyManagerTest, AFirstStartShowsTheTermsOnlyWhenTheLookUpSaysTheEu) {
    const struct {
        const char* name;
        HttpRoute echo;
        HttpRoute country;
        bool euUser;
        bool countryAsked;
        const char* logged;
    } cases[] = {
        {"in the EU, as text", Answer("203.0.113.7\n"), Answer(R"({"in_eu":"true"})"), true, true, ""},
        {"in the EU, as a switch", Answer("203.0.113.7"), Answer(R"({"in_eu":true})"), true, true, ""},
        {"outside, as a switch", Answer("203.0.113.7"), Answer(R"({"in_eu":false})"), false, true, ""},
        {"outside, as text", Answer("203.0.113.7"), Answer(R"({"in_eu":"false"})"), false, true, ""},
        {"no in_eu", Answer("203.0.113.7"), Answer(R"({"country":"NO"})"), false, true, ""},
        {"not JSON", Answer("203.0.113.7"), Answer("<html>hello</html>"), false, true, "not a JSON object"},
        {"an HTTP error", Answer("203.0.113.7"), Answer("{}", 500), false, true, "Error: HTTP status 500"},
        {"a closed connection", Answer("203.0.113.7"), {HttpRoute::Kind::Close}, false, true, "Error: "},
        {"an echo that is a path", Answer("1.2.3.4/../x"), Answer(R"({"in_eu":"true"})"), false, false,
         "is not an IP address"},
        {"an echo that is a host", Answer("evil.com/"), Answer(R"({"in_eu":"true"})"), false, false,
         "is not an IP address"},
        {"an echo that failed", Answer("", 404), Answer(R"({"in_eu":"true"})"), false, false,
         "Error: HTTP status 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStart();
        // A server per case means its list of requested paths starts empty, so the counts below
        // belong to this case alone.
        LocalHttpServer server({{kEcho, c.echo}, {kCountryPath, c.country}});
        Make(At(server));
        // Two seconds is well below the look-up's five-second limit, so a step that has ended here
        // was ended by an answer or an error and not by the time running out.
        RunWithNetwork(2.0);

        EXPECT_EQ(PrivacyManager::EU_user, c.euUser);
        const auto paths = server.RequestedPaths();
        EXPECT_EQ(std::count(paths.begin(), paths.end(), kCountryPath), c.countryAsked ? 1 : 0);
        EXPECT_EQ(paths.size(), c.countryAsked ? 2u : 1u) << "nothing but the echo and its look-up is asked";
        EXPECT_EQ(panel_->IsActive(), c.euUser);
        EXPECT_EQ(raised_, c.euUser ? 0 : 1) << "the step goes on by itself only outside the EU";
        EXPECT_EQ(KeyStored(), !c.euUser);
        EXPECT_EQ(http_->RunningCount(), 0u);
        // This tests the first character of the expected text, so a case that expects no message
        // skips the log check.
        if (*c.logged) {
            EXPECT_TRUE(log_->Contains(c.logged));
        }
        // No consent value goes to the ads by this step outside the EU.
        EXPECT_FALSE(AdsPrivacy::Consent());
    }
}

// Each case silences one of the two requests, so the limit is tested at both stages of the
// look-up. The time is game time, which lets the test run through five seconds without waiting for
// them.
TEST_F(PrivacyManagerTest, ALookUpWithoutAnswerEndsAfterFiveSecondsOfGameTimeAsOutsideTheEu) {
    const struct {
        const char* name;
        HttpRoute echo;
        HttpRoute country;
    } cases[] = {
        {"the country service is silent", Answer(kAddress), {HttpRoute::Kind::Silent}},
        {"the echo is silent", {HttpRoute::Kind::Silent}, Answer(R"({"in_eu":"true"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstStart();
        LocalHttpServer server({{kEcho, c.echo}, {kCountryPath, c.country}});
        const double start = ty::Time::Now();
        Make(At(server));
        // Until the silent request is under way; from then on frames run as fast as they can.
        const size_t asked = c.echo.kind == HttpRoute::Kind::Silent ? 1u : 2u;
        // At most 60 single frames are spent until the server has seen the silent request: one
        // request when the echo is silent, two when the country service is. The assertion after
        // the loop stops the test if that never happened.
        for (int i = 0; i < 60 && server.RequestedPaths().size() < asked; ++i)
            RunWithNetwork(kFrame);
        ASSERT_EQ(server.RequestedPaths().size(), asked);
        // The frames already used are taken off: if 0.1 s has passed, 4.7 s more are run, which
        // puts the check just before the limit.
        RunSeconds(4.8 - (ty::Time::Now() - start));
        EXPECT_EQ(raised_, 0) << "still waiting at 4.8 s";
        EXPECT_EQ(http_->RunningCount(), 1u);
        // This moves the clock from 4.8 s to about 5.3 s, past the limit with room for the 0.1 s
        // tolerance.
        RunSeconds(0.5);
        EXPECT_EQ(raised_, 1);
        EXPECT_NEAR(raisedAt_ - start, 5.0, 0.1);
        EXPECT_FALSE(PrivacyManager::EU_user);
        EXPECT_EQ(http_->RunningCount(), 0u) << "the timed-out request was released";
        EXPECT_FALSE(panel_->IsActive());
    }
}

TEST_F(PrivacyManagerTest, WithoutLookUpAddressesAFirstStartGoesOnAsOutsideTheEu) {
    const CountryLookupAddresses cases[] = {
        {"", ""}, {"http://127.0.0.1:9/ip", ""}, {"", "http://127.0.0.1:9/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.addressEcho + " | " + c.geolocation);
        FirstStart();
        Make(c);
        // Three frames are far too few for the five-second limit to run out, so the step must have
        // gone on without waiting.
        RunFrames(3);
        EXPECT_EQ(raised_, 1);
        EXPECT_TRUE(KeyStored());
        EXPECT_EQ(http_->RunningCount(), 0u);
        EXPECT_FALSE(panel_->IsActive());
    }
}

TEST_F(PrivacyManagerTest, AnEuPlayerGoesOnOnlyAfterAcceptingAndThenASecondLater) {
    LocalHttpServer server({{kEcho, Answer(kAddress)}, {kCountryPath, Answer(R"({"in_eu":"true"})")}});
    PrivacyManager& manager = Make(At(server));
    RunWithNetwork(1.0);
    ASSERT_TRUE(panel_->IsActive());
    // Thirty seconds outlast both the five-second look-up limit and the one-second delay after
    // accepting, so neither timer can be what moves the step on.
    RunSeconds(30.0);
    EXPECT_EQ(raised_, 0) << "there is no way on but accepting";
    EXPECT_FALSE(KeyStored());

    manager.Accept();
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(ty::Settings().GetInt(PrivacyManager::consentKey, -1), 1);
    EXPECT_EQ(AdsPrivacy::Consent(), std::optional<bool>(true));
    EXPECT_EQ(AdsPrivacy::DoNotSell(), "false");
    const double accepted = ty::Time::Now();
    // The two runs bracket the delay: nothing may be raised after 0.9 s, and the raise must have
    // come by 1.1 s.
    RunSeconds(0.9);
    EXPECT_EQ(raised_, 0);
    RunSeconds(0.2);
    EXPECT_EQ(raised_, 1);
    EXPECT_NEAR(raisedAt_ - accepted, 1.0, 0.05);
    EXPECT_FALSE(panel_->IsActive());
}

// It is the key's presence that makes a start a later one: with either 1 or 0 stored, the server
// must see no request, although it would answer that the player is in the EU.
TEST_F(PrivacyManagerTest, ALaterStartGoesOnASecondAfterWakingWithoutAnyLookUp) {
    const struct { int stored; } cases[] = {{1}, {0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FirstStart();
        ty::Settings().SetInt(PrivacyManager::consentKey, c.stored);
        LocalHttpServer server({{kEcho, Answer(kAddress)}, {kCountryPath, Answer(R"({"in_eu":"true"})")}});
        const double start = ty::Time::Now();
        Make(At(server));
        EXPECT_EQ(AdsPrivacy::Consent(), std::optional<bool>(true));
        EXPECT_EQ(AdsPrivacy::DoNotSell(), "false");
        RunSeconds(1.5);
        EXPECT_EQ(raised_, 1);
        EXPECT_NEAR(raisedAt_ - start, 1.0, 0.05);
        EXPECT_TRUE(server.RequestedPaths().empty());
        EXPECT_EQ(ty::Settings().GetInt(PrivacyManager::consentKey), 1);
        EXPECT_FALSE(panel_->IsActive());
    }
}

TEST_F(PrivacyManagerTest, SetConsentPassesTheChoiceToTheAdsAndWritesTheKey) {
    // A stored key makes the manager skip the look-up, so it can be built without addresses.
    ty::Settings().SetInt(PrivacyManager::consentKey, 1);
    PrivacyManager& manager = Make({});
    // The start raises OnInitialize by itself after one second. That has to be over before the
    // loop sets raised_ to zero, or it would be counted as the result of SetConsent.
    RunSeconds(1.5);
    const struct {
        bool consent;
        const char* doNotSell;
        int key;
    } cases[] = {{false, "true", 0}, {true, "false", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consent);
        raised_ = 0;
        manager.SetConsent(c.consent);
        EXPECT_EQ(AdsPrivacy::Consent(), std::optional<bool>(c.consent));
        EXPECT_EQ(AdsPrivacy::DoNotSell(), c.doNotSell);
        // The key is read straight after the call, before the raise a second later: a refusal has
        // 0 here, with "true" as the do-not-sell text, and an agreement has 1 with "false".
        EXPECT_EQ(ty::Settings().GetInt(PrivacyManager::consentKey, -1), c.key);
        RunSeconds(1.1);
        EXPECT_EQ(raised_, 1);
        EXPECT_EQ(ty::Settings().GetInt(PrivacyManager::consentKey, -1), 1)
            << "the step is finished either way";
    }
}

TEST_F(PrivacyManagerTest, ThePrivacyPageOpensOnlyAsAWebAddress) {
    ty::Settings().SetInt(PrivacyManager::consentKey, 1);
    PrivacyManager& manager = Make({});
    const struct {
        const char* address;
        bool opened;
        const char* logged;
    } cases[] = {
        {"https://tumbleyard.example/privacy", true, "would open"},
        {"javascript:alert(1)", false, "not an http:// or https:// address"},
        {"file:///etc/passwd", false, "not an http:// or https:// address"},
        {"", false, "no privacy page address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        log_->Clear();
        // The list of opened pages grows over the whole test, so each case compares with its
        // length just before the click.
        const size_t before = browser_->Opened().size();
        manager.privacyPolicyAddress = c.address;
        manager.ClickPrivacy();
        EXPECT_EQ(browser_->Opened().size(), before + (c.opened ? 1 : 0));
        EXPECT_TRUE(log_->Contains(c.logged));
    }
}

}  // namespace
