// The course's "More" menu: it opens beside its button, "Rate us" brings up the rating prompt while the
// player has not rated, and the maker's two pages open in the browser.
#include "content/CourseLinks.h"

#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/PlayerNotices.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/Browser.h"
#include "engine/services/LocalReviewService.h"
#include "engine/services/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Services/RatingOption.h"
#include "game/Services/SocialLinks.h"
#include "game/Template/ClickOutsideHandler.h"
#include "game/Template/ConfigButton.h"
#include "support/EngineTest.h"

namespace content {
namespace {

// Opens the first course after the notices scene, as a player would reach it, and works its "More"
// menu by clicking the real buttons. One helper prepares the rated flag, loads both scenes in
// order and collects the menu's parts by object name into a shared struct that the tests then use.
// Effects are read from the services behind the buttons: the review service for the prompt, and a
// browser installed by the fixture for the pages.
class CourseLinksTest : public ty::testing::EngineTest {
  protected:
    // The two static instances outlive a single test, so they are cleared before the engine starts
    // and again after it has shut down. Otherwise this test could meet services left by another
    // one.
    void SetUp() override {
        RatingOption::Instance = nullptr;
        SocialLinks::Instance = nullptr;
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        RatingOption::Instance = nullptr;
        SocialLinks::Instance = nullptr;
    }
    // The browser is put in place with the engine's systems, before any scene loads, and its
    // address is kept so that the tests can read which pages were opened.
    void AddSystems(ty::Engine& engine) override {
        browser_ = &engine.AddSystem<ty::ServiceHub>().Emplace<ty::Browser, ty::DesktopBrowser>();
    }
    // The start scene's kept services, then the first course.
    CourseLinks& Open(bool rated) {
        // This must be stored before the scenes are built, because the course leaves out "Rate us"
        // for a player who has rated.
        if (rated)
            ty::Settings().SetInt(RatingOption::PopUpHasShown, 1);
        RegisterScenes();
        LoadScene(BuildPlayerNotices, "notices");
        RunFrames(2);
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(CourseSceneName(0)));
        RunFrames(2);
        // Starting from an empty struct means that a button not found stays null, which the tests
        // either rule out or, for "Rate us", expect.
        links_ = {};
        links_.config = ty::FindFirst<ConfigButton>(true);
        EXPECT_NE(links_.config, nullptr);
        links_.menu = links_.config ? links_.config->configMenu.Get() : nullptr;
        for (ty::Button* b : Buttons()) {
            const std::string& name = b->GetObject().Name();
            if (name == "Rate us")
                links_.rate = b;
            else if (name == "More games")
                links_.games = b;
            else if (name == "Videos")
                links_.videos = b;
            else if (name == "More button")
                links_.open = b;
        }
        return links_;
    }
    static std::vector<ty::Button*> Buttons() {
        std::vector<ty::Button*> all;
        ty::FindAll(all, true);
        return all;
    }
    // The cast is unchecked and relies on the review service in use being the local one.
    ty::LocalReviewService& Review() {
        return *static_cast<ty::LocalReviewService*>(ty::FindService<ty::ReviewService>());
    }

    ty::DesktopBrowser* browser_ = nullptr;
    CourseLinks links_;
};

TEST_F(CourseLinksTest, TheMoreButtonOpensItsMenuBesideItAndRateUsBringsUpThePrompt) {
    CourseLinks& links = Open(false);
    ASSERT_TRUE(links.open && links.menu && links.rate && links.games && links.videos);
    // Under the shop button on the left edge: x 20–240, y 940–1100 of 1080 x 1920, on a 540 x 960 screen.
    const ty::Rect place = links.open->GetObject().Get<ty::UiRect>()->ScreenRect();
    // The screen is half the layout's size, so 20 becomes 10 and 1100 becomes 550; half a pixel is
    // allowed for rounding.
    EXPECT_NEAR(place.min.x, 10.0f, 0.5f);
    EXPECT_NEAR(place.max.x, 120.0f, 0.5f);
    EXPECT_NEAR(place.min.y, 470.0f, 0.5f);
    EXPECT_NEAR(place.max.y, 550.0f, 0.5f);
    EXPECT_FALSE(links.menu->IsActive());

    links.open->Click();
    RunFrames(10);
    ASSERT_TRUE(links.menu->IsActive());
    // The menu lies to the right of its button: its first entry has to start beyond the button's
    // right edge, near x 120.
    const ty::Rect rate = links.rate->GetObject().Get<ty::UiRect>()->ScreenRect();
    EXPECT_GT(rate.min.x, place.max.x) << "the menu covers its own button";
    // A tap beside every menu closes it; the button opens it again.
    KestroGames::ClickOutsideHandler::OnClickOutside.Raise();
    EXPECT_FALSE(links.menu->IsActive()) << "a tap beside the menu left it open";
    links.open->Click();
    RunFrames(10);
    ASSERT_TRUE(links.menu->IsActive());
    links.rate->Click();
    EXPECT_FALSE(links.menu->IsActive()) << "a choice closes the menu";
    // The prompt does not come up at the click itself, so a little over a second passes before it
    // is looked for. Exactly one request must have been made.
    RunSeconds(1.2);
    EXPECT_EQ(Review().Requests(), 1);
    EXPECT_TRUE(Review().IsPromptShowing()) << "Rate us did not bring up the rating prompt";
}

TEST_F(CourseLinksTest, TheMakersPagesOpenAndAPlayerWhoRatedIsNotAskedAgain) {
    CourseLinks& links = Open(true);
    ASSERT_TRUE(links.open && links.games && links.videos);
    EXPECT_EQ(links.rate, nullptr) << "a player who rated is offered the prompt again";
    ASSERT_TRUE(SocialLinks::Instance);
    struct Case {
        ty::Button* button;
        std::string page;
    };
    const Case cases[] = {{links.games, SocialLinks::Instance->developerPage},
                          {links.videos, SocialLinks::Instance->videoChannel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->GetObject().Name());
        // Choosing an entry closes the menu, so it is opened anew for each page.
        links.open->Click();
        RunFrames(10);
        ASSERT_TRUE(links.menu->IsActive());
        // Counting before the click shows that it opens exactly one page, whatever earlier cases
        // opened.
        const size_t before = browser_->Opened().size();
        c.button->Click();
        ASSERT_EQ(browser_->Opened().size(), before + 1);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the opened address may carry more after the page's own.
        EXPECT_EQ(browser_->Opened().back().rfind(c.page, 0), 0u) << browser_->Opened().back();
        EXPECT_FALSE(links.menu->IsActive());
    }
}

}  // namespace
}  // namespace content
