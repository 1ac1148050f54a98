/*
 * Checks a settings button that opens and closes a menu, and the menu's entries that pop in and
 * shrink away. Closing hides the menu and switches each entry from grow to shrink; the entry then
 * works off its flag frame by frame, moving its ratio by 0.2 and copying it to the scale. Enabling
 * an entry starts it growing from zero scale but keeps the ratio.
 */
#include "engine/core/SceneObject.h"
#include "game/Template/ConfigButton.h"
#include "game/Template/Configbtn.h"
#include "support/EngineTest.h"

namespace {

class ConfigButtonTest : public ty::testing::EngineTest {};

TEST_F(ConfigButtonTest, ToggleOpensAndClosesTheMenu) {
    ty::SceneObject& menu = ty::SceneObject::Create("menu");
    menu.SetActive(false);
    ConfigButton& button = ty::SceneObject::Create("settings").Add<ConfigButton>();
    button.configMenu = &menu;
    Configbtn& item = ty::SceneObject::Create("sound").Add<Configbtn>();
    button.buttons.push_back(&item);
    button.buttons.push_back(nullptr);  // a gone entry is skipped

    button.ToggleConfig();
    EXPECT_TRUE(button.open);
    EXPECT_TRUE(menu.IsActive());
    // Set by hand so that the close has a growing entry to turn round; the flags change at once,
    // with no frame run.
    item.grow = true;
    button.ToggleConfig();
    EXPECT_FALSE(button.open);
    EXPECT_FALSE(menu.IsActive());
    EXPECT_FALSE(item.grow);
    EXPECT_TRUE(item.shrink);
}

TEST_F(ConfigButtonTest, AMenuButtonPopsInAndShrinksAwayPerFrame) {
    ty::SceneObject& o = ty::SceneObject::Create("sound");
    o.SetActive(false);
    Configbtn& item = o.Add<Configbtn>();
    // Set while inactive, because enabling does not reset the ratio and the steps below count from
    // 0.
    item.currentRatio = 0.0f;
    o.SetActive(true);
    EXPECT_EQ(o.GetTransform().LocalScale(), ty::Vec3(0.0f)) << "enabling starts from nothing";
    EXPECT_TRUE(item.grow);

    std::vector<float> ratios;
    for (int i = 0; i < 7; ++i) {
        RunFrames(1);
        ratios.push_back(item.currentRatio);
        EXPECT_NEAR(o.GetTransform().LocalScale().x, item.currentRatio, 1e-6f);
    }
    // Five steps of 0.2 reach 1; the two extra frames show that it stops there.
    const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(ratios[i], expected[i], 1e-5f) << i;
    EXPECT_FALSE(item.grow);

    item.shrink = true;
    // Four steps lead from 1 to 0.2, still visible; the fifth brings it to about 0 and hides it.
    RunFrames(4);
    EXPECT_TRUE(o.IsActive());
    EXPECT_NEAR(item.currentRatio, 0.2f, 1e-5f);
    RunFrames(1);
    EXPECT_FALSE(o.IsActive()) << "below the shrink bound plus epsilon it hides";
    EXPECT_FALSE(item.shrink);

    // Shown again it grows from zero scale, but its ratio carries on from where it was.
    o.SetActive(true);
    EXPECT_EQ(o.GetTransform().LocalScale(), ty::Vec3(0.0f));
    RunFrames(1);
    EXPECT_NEAR(item.currentRatio, 0.2f, 1e-5f);
}

TEST_F(ConfigButtonTest, MenuButtonsStayAfterTheMenuIsClosedAndOpenedAgain) {
    // The buttons live inside the menu, so a close hides them at once with their shrink still pending.
    ty::SceneObject& menu = ty::SceneObject::Create("menu");
    ConfigButton& button = ty::SceneObject::Create("settings").Add<ConfigButton>();
    button.configMenu = &menu;
    ty::SceneObject& itemObject = ty::SceneObject::Create("sound", &menu.GetTransform());
    button.buttons.push_back(&itemObject.Add<Configbtn>());
    button.CloseConfig();
    RunFrames(3);
    button.OpenConfig();
    // Well over the five frames a full shrink takes, so a shrink left pending by the close would
    // have hidden the entry by now.
    RunFrames(20);
    EXPECT_TRUE(itemObject.IsActive());
    EXPECT_EQ(itemObject.GetTransform().LocalScale(), ty::Vec3(1.0f));
}

}  // namespace
