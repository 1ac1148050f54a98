// The maker's links: only http(s) addresses reach the browser, everything else is refused with a log line,
// and the video channel carries the subscription query in the right place.
#include "game/Services/SocialLinks.h"

#include <gtest/gtest.h>

#include "engine/services/Browser.h"
#include "support/EngineTest.h"

namespace {

// Gives each test an engine with a desktop browser in its service hub and keeps a pointer to that
// browser, so a test can read from Opened() which addresses got through.
class SocialLinksTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        // Instance is static and outlives a test's engine, so it is cleared before the new engine
        // is set up.
        SocialLinks::Instance = nullptr;
        EngineTest::SetUp();
    }
    void AddSystems(ty::Engine& engine) override {
        browser_ = &engine.AddSystem<ty::ServiceHub>().Emplace<ty::Browser, ty::DesktopBrowser>();
    }
    SocialLinks& Make(std::string developer, std::string channel) {
        ty::SceneObject& o = ty::SceneObject::Create("Social links");
        // Switched off until both addresses are set, so that the component is switched on with its
        // fields filled.
        o.SetActive(false);
        auto& links = o.Add<SocialLinks>();
        links.developerPage = std::move(developer);
        links.videoChannel = std::move(channel);
        o.SetActive(true);
        return links;
    }
    ty::DesktopBrowser* browser_ = nullptr;
};

TEST_F(SocialLinksTest, OnlyWebAddressesAreOpenedAndEverythingElseIsRefusedWithALogLine) {
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://tumbleyard.example/games", true},
        {"HTTP://tumbleyard.example/games", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"steam://run/1", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"https://", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n--help", false},
        {" https://a.example/", false},
    };
    SocialLinks& links = Make("", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        log_->Clear();
        // The list of opened addresses grows across the cases, so counts are compared with this
        // one: the first address takes it from 0 to 1 for the games page and to 2 for the channel,
        // while a refused one leaves it as it was.
        const size_t before = browser_->Opened().size();
        links.developerPage = c.address;
        links.OpenGames();
        EXPECT_EQ(browser_->Opened().size(), before + (c.opened ? 1 : 0));
        // Checked before OpenYoutube() runs, so the refusal line can only come from OpenGames().
        EXPECT_EQ(log_->Contains("not opened"), !c.opened);
        links.videoChannel = c.address;
        links.OpenYoutube();
        EXPECT_EQ(browser_->Opened().size(), before + (c.opened ? 2 : 0));
    }
}

TEST_F(SocialLinksTest, TheVideoChannelAsksForASubscription) {
    // The parameter is joined with ? when the address has no query and with & when it has one, and
    // it goes before a # fragment, which has to stay last in an address.
    const struct {
        const char* channel;
        const char* opened;
    } cases[] = {
        {"https://video.example/@tumbleyard", "https://video.example/@tumbleyard?sub_confirmation=1"},
        {"https://video.example/c?x=1", "https://video.example/c?x=1&sub_confirmation=1"},
        {"https://video.example/c#top", "https://video.example/c?sub_confirmation=1#top"},
    };
    SocialLinks& links = Make("", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        links.videoChannel = c.channel;
        links.OpenYoutube();
        ASSERT_FALSE(browser_->Opened().empty());
        EXPECT_EQ(browser_->Opened().back(), c.opened);
    }
}

}  // namespace
