// The course's upgrade menu as a player meets it: the open button in its place, the menu opened and closed
// by taps (the close button, a tap beside the panel), and a row bought by a tap, on the shipped catalogue.
#include "content/CourseUpgrades.h"

#include <gtest/gtest.h>

#include "content/GameData.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Economy/ProductionCatalogue.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/UpgradeMenu.h"
#include "game/Economy/UpgradeMenuElement.h"
#include "game/SaveLoad/Player.h"
#include "support/EngineTest.h"

namespace content {
namespace {

using ty::Vec2;

// The default 540 × 960 screen shows the 1080 × 1920 canvas at half size.
constexpr float kScreenScale = 0.5f;

// Build wires up a course, wallet, production and HUD, and TapCanvas then works the menu through
// the engine's input, so the tests check what a tap changed in the menu's rows and the player's
// money. Build has to run first in a test: until then hud_ and player_ are null.
class CourseUpgradesTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::UiSystem>(); }

    void Build(float money) {
        ty::SceneObject& course = ty::SceneObject::Create("Course");
        // Everything below is hung under an inactive course, and the switch to active comes last,
        // so nothing in the tree is live while it is still half filled.
        course.SetActive(false);
        hud_ = &ty::Canvas::CreateScreen("Course canvas");
        player_ = &ty::SceneObject::Create("Player", &course.GetTransform()).Add<KestroGames::Player>();
        player_->money = money;
        auto& machines = ty::SceneObject::Create("Production", &course.GetTransform())
                             .Add<KestroGames::ProductionManager>();
        // The order matters: SetUp works on the loaded catalogue, and the level is written after
        // it so that SetUp cannot overwrite it. Indexing [0].production[0] needs a catalogue with
        // at least one entry that has one production.
        machines.unlockables = KestroGames::ProductionCatalogue::Load(GameDataFile("production.json"));
        machines.SetUp();
        // A player far enough on for the button to show from the start.
        machines.unlockables[0].production[0].level = 3;
        upgrades_ = BuildCourseUpgrades({.root = &course.GetTransform(),
                                         .hud = hud_,
                                         .player = player_,
                                         .production = &machines,
                                         .course = 0});
        course.SetActive(true);
        RunFrames(2);
    }

    // Takes canvas units and presses in screen units, so (540, 1600) is pressed at (270, 800).
    // Press and release fall in separate frames, and two more frames let the menu react before a
    // test looks at it.
    void TapCanvas(Vec2 canvasPoint) {
        Input().PressAt(canvasPoint * kScreenScale);
        RunFrames(1);
        Input().Release();
        RunFrames(2);
    }
    bool MenuOpen() const { return upgrades_.menu->menu->IsActive(); }
    // The centre of a widget in canvas units.
    static Vec2 CentreOf(const ty::SceneObject& o) {
        // ScreenRect is in screen units, so the midpoint is divided by the scale that TapCanvas
        // multiplies back in: a rectangle from (20, 400) to (80, 460) has its middle at (50, 430),
        // which is returned as (100, 860).
        const ty::Rect r = o.Get<ty::UiRect>()->ScreenRect();
        return (r.min + r.max) * 0.5f / kScreenScale;
    }

    ty::Canvas* hud_ = nullptr;
    KestroGames::Player* player_ = nullptr;
    CourseUpgrades upgrades_;
};

TEST_F(CourseUpgradesTest, TheOpenButtonStandsInItsPlaceOnTheLeftEdge) {
    Build(0.0f);
    ASSERT_TRUE(upgrades_.menu->openMenuButton->IsActive());
    const ty::Rect r = upgrades_.menu->openMenuButton->Get<ty::UiRect>()->ScreenRect();
    EXPECT_NEAR(r.min.x / kScreenScale, CourseUpgradesLayout::kOpenButtonLeft, 0.5f);
    EXPECT_NEAR(r.max.x / kScreenScale, CourseUpgradesLayout::kOpenButtonRight, 0.5f);
    EXPECT_NEAR(r.min.y / kScreenScale, CourseUpgradesLayout::kOpenButtonBottom, 0.5f);
    EXPECT_NEAR(r.max.y / kScreenScale, CourseUpgradesLayout::kOpenButtonTop, 0.5f);
    EXPECT_GT(upgrades_.canvas->sortOrder, hud_->sortOrder) << "the menu draws above the HUD";
    EXPECT_EQ(upgrades_.menu->items.size(), upgrades_.menu->upgrades.size());
    // Without this check the comparison above would also pass with no upgrades and no rows.
    EXPECT_FALSE(upgrades_.menu->upgrades.empty());
}

TEST_F(CourseUpgradesTest, TapsOpenAndCloseTheMenu) {
    Build(0.0f);
    EXPECT_FALSE(MenuOpen()) << "the menu starts closed";
    const Vec2 open = CentreOf(*upgrades_.menu->openMenuButton);
    const struct {
        const char* what;
        Vec2 at;
        bool open;
    } taps[] = {
        {"the open button", open, true},
        {"the panel's title", Vec2(540.0f, 1600.0f), true},
        {"beside the panel", Vec2(540.0f, 100.0f), false},
        {"the open button again", open, true},
        {"the close button", Vec2(1030.0f - 85.0f, 1660.0f - 85.0f), false},
    };
    // The rows are one sequence, not separate cases: each tap starts from the state the previous
    // one left, so reordering them changes what is expected.
    for (const auto& t : taps) {
        SCOPED_TRACE(t.what);
        TapCanvas(t.at);
        EXPECT_EQ(MenuOpen(), t.open);
    }
}

TEST_F(CourseUpgradesTest, ATapOnARowsPriceBuysIt) {
    Build(1e6f);
    TapCanvas(CentreOf(*upgrades_.menu->openMenuButton));
    ASSERT_TRUE(MenuOpen());
    KestroGames::UpgradeMenuElement& first = *upgrades_.menu->items.front().Get();
    // Price and row count are copied before the tap, because the purchase takes a row out of the
    // list they are read from.
    const float price = first.currentPrice;
    const size_t rows = upgrades_.menu->items.size();
    TapCanvas(CentreOf(first.button->GetObject()));
    // Half a second passes before the checks, so the row may leave the list some frames after the
    // tap.
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(player_->money, 1e6f - price);
    EXPECT_EQ(upgrades_.menu->items.size(), rows - 1);
    EXPECT_TRUE(upgrades_.menu->upgraded[0]);
    EXPECT_TRUE(MenuOpen()) << "buying keeps the menu open";
}

}  // namespace
}  // namespace content
