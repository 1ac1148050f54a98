// The course's production machines as the player meets them: bought and upgraded through their in-world
// panels, paying the wallet every cycle of game time, opening and closing their menus on presses through
// the course camera, and standing as they were left after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/press/PressArea.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneGraphics.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiParticleEffect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Autoplay/WidgetPress.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Economy/MachineGroup.h"
#include "game/Economy/MapDragController.h"
#include "game/Economy/ProductionMachine.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/UiParticlePlayer.h"
#include "support/EngineTest.h"

namespace content {
namespace {

using KestroGames::MachineGroup;
using KestroGames::ProductionMachine;
using KestroGames::ProductionMenuElement;

class CourseMachinesTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadCourse();
    }
    void LoadCourse() {
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
        RunFrames(2);
        // The player's loading screen covers the course (and takes every press) for its first moments.
        for (int frame = 0; frame < 600 && LoadingShown(); ++frame)
            RunFrames(1);
        ASSERT_FALSE(LoadingShown());
    }
    void RestartGame() {
        Restart();
        LoadCourse();
    }

    static bool LoadingShown() {
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Name() == "Loading overlay" && !o->IsDestroyed() && o->IsActiveInTree())
                return true;
        }
        return false;
    }
    static std::vector<MachineGroup*> Groups() {
        std::vector<MachineGroup*> groups;
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->IsTemplate() || o->IsDestroyed())
                continue;
            if (MachineGroup* g = o->Get<MachineGroup>())
                groups.push_back(g);
        }
        std::sort(groups.begin(), groups.end(),
                  [](const MachineGroup* a, const MachineGroup* b) { return a->groupIndex < b->groupIndex; });
        return groups;
    }
    static MachineGroup& Group(size_t index) {
        std::vector<MachineGroup*> groups = Groups();
        EXPECT_GT(groups.size(), index);
        return *groups.at(index);
    }
    static ProductionMenuElement& UnlockPanel(MachineGroup& g) { return *g.productionUpgradeMenu->unlockUI; }
    static ProductionMenuElement& UpgradePanel(MachineGroup& g) {
        return *g.productionUpgradeMenu->upgradeUI;
    }
    static KestroGames::Tumbleyard::ObstaclePlacement* Placement() {
        return KestroGames::Tumbleyard::ObstaclePlacement::Instance.Get();
    }
    static KestroGames::Player& Wallet() { return *KestroGames::Player::Instance; }
    // Brings the wallet to `money` as a payment would, so every panel hears of it.
    static void Fund(float money) { Wallet().ChangeMoney(money - Wallet().money, false); }
    static void ResetCycles(MachineGroup& g) {
        for (const ty::Ref<ty::SceneObject>& m : g.machineObjects)
            m->Get<ProductionMachine>()->elapsed = 0.0f;
    }
    // What a player does: press the group, then the button of the panel that opened.
    static void Buy(MachineGroup& g) {
        g.MouseDown();
        UnlockPanel(g).button->Click();
    }
    static void UpgradeOnce(MachineGroup& g) {
        g.MouseDown();
        UpgradePanel(g).button->Click();
    }
    static bool Open(const ProductionMenuElement& panel) { return panel.GetObject().IsActiveInTree(); }

    // A press and release at a screen point, with the frames the interface and the end of frame need.
    void Tap(ty::Vec2 point) {
        Input().PressAt(point);
        RunFrames(1);
        Input().Release();
        RunFrames(2);
    }
    // The screen point of the middle of the group's press target.
    static ty::Vec2 OnScreen(MachineGroup& g) {
        return ty::Vec2(ty::Camera::Main()->WorldToScreen(PressCentre(g)));
    }
    static ty::Vec3 PressCentre(MachineGroup& g) {
        ty::SceneObject* target = nullptr;
        for (ty::Transform* child : g.GetTransform().Children()) {
            if (child->GetObject().Get<ty::PressArea>())
                target = &child->GetObject();
        }
        EXPECT_NE(target, nullptr);
        const ty::PressArea& area = *target->Get<ty::PressArea>();
        return target->GetTransform().PointToWorld(area.Center());
    }
    static ty::Vec2 OnScreen(const ty::Button& button) {
        return button.GetObject().Get<ty::UiRect>()->ScreenRect().Center();
    }
    // Moves the camera (not turning it) so that `world` is seen at the screen point `screen`.
    static void BringUnder(const ty::Vec3& world, ty::Vec2 screen) {
        ty::Camera& camera = *ty::Camera::Main();
        const ty::Vec3 seen = camera.WorldToScreen(world);
        const ty::Vec3 there = camera.ScreenToWorld(ty::Vec3(screen, seen.z));
        camera.GetTransform().SetPosition(camera.GetTransform().Position() + (world - there));
    }
    static ty::SceneObject& Live(std::string_view name) {
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Name() == name && !o->IsTemplate() && !o->IsDestroyed())
                return *o;
        }
        ADD_FAILURE() << "no object named " << name;
        return *ty::AllObjects().front();
    }
    static ty::SceneObject& Named(ty::SceneObject& root, std::string_view name) {
        std::vector<ty::Transform*> open{&root.GetTransform()};
        while (!open.empty()) {
            ty::Transform* t = open.back();
            open.pop_back();
            if (t->GetObject().Name() == name)
                return t->GetObject();
            for (ty::Transform* child : t->Children())
                open.push_back(child);
        }
        ADD_FAILURE() << "no " << name << " under " << root.Name();
        return root;
    }
    // The camera stays where the test puts it: a view of the yard right of the ramps, high enough that the
    // menus above the groups stand clear of the side buttons (the interface is drawn over the world).
    static void LookAtRightYard() {
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (auto* drag = o->Get<MapDragController>())
                drag->SetEnabled(false);
        }
        ty::Camera::Main()->GetTransform().SetPosition(ty::Vec3(-30.0f, 4.0f, 11.5f));
    }
};

TEST_F(CourseMachinesTest, MachinesPayEveryCycleAndUpgradesRaiseWhatTheyPay) {
    Fund(1000.0f);
    MachineGroup& apples = Group(0);
    ASSERT_FALSE(apples.Group()->isUnlocked);
    Buy(apples);
    ASSERT_TRUE(apples.Group()->isUnlocked);
    EXPECT_FLOAT_EQ(Wallet().money, 997.0f) << "the first group costs its base price";

    // Red apples: earnings 5 + 1.1 per level, one more machine every 5 levels, a cycle of 5 s.
    struct Step {
        const char* name;
        int upgrades;      // upgrade presses before this step
        float multiplier;  // the bought earnings multiplier
        float perCycle;    // what the group pays every 5 s
    };
    const Step steps[] = {
        {"level 1, one machine", 0, 1.0f, 6.0f},
        {"level 2", 1, 1.0f, 7.0f},
        {"level 2 with a multiplier of 2", 0, 2.0f, 14.0f},
        {"level 5, a second machine on", 3, 1.0f, 2 * 10.0f},
        {"level 10, all three on", 5, 1.0f, 3 * 16.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (int i = 0; i < step.upgrades; ++i)
            UpgradeOnce(apples);
        KestroGames::ProductionManager::Instance->UpgradeProductionMultiplier(apples.Group()->productionType,
                                                                              step.multiplier);
        ResetCycles(apples);
        const float before = Wallet().money;
        RunSeconds(4.9);
        EXPECT_FLOAT_EQ(Wallet().money, before) << "nothing before a cycle is over";
        RunSeconds(0.2);
        EXPECT_FLOAT_EQ(Wallet().money, before + step.perCycle);
        RunSeconds(5.0);
        EXPECT_FLOAT_EQ(Wallet().money, before + 2.0f * step.perCycle) << "and again every cycle";
    }
}

TEST_F(CourseMachinesTest, EveryMachineUpgradeIsReportedWithItsKindAndLevel) {
    Fund(1000.0f);
    MachineGroup& apples = Group(0);
    Buy(apples);
    UpgradeOnce(apples);
    UpgradeOnce(apples);
    auto* service = dynamic_cast<ty::LocalAnalytics*>(ty::FindService<ty::Analytics>());
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->Flush());
    std::ifstream file(service->File());
    std::stringstream text;
    text << file.rdbuf();
    for (const char* event : {"RedApples:2", "RedApples:3"}) {
        size_t count = 0;
        for (size_t at = text.str().find(event); at != std::string::npos; at = text.str().find(event, at + 1))
            ++count;
        EXPECT_EQ(count, 3u) << event << ": one per machine of the group\n" << text.str();
    }
}

TEST_F(CourseMachinesTest, APaymentFliesToTheWalletAndTheFlightHidesOnceItHasLanded) {
    auto flightsShown = [] {
        int shown = 0;
        for (ty::Transform* child : KestroGames::UiParticlePlayer::Instance->GetTransform().Children()) {
            if (child->GetObject().Get<ty::UiParticleEffect>() && child->GetObject().IsActive())
                ++shown;
        }
        return shown;
    };
    Fund(1000.0f);
    MachineGroup& apples = Group(0);
    Buy(apples);
    ResetCycles(apples);
    RunSeconds(4.9);
    const int before = flightsShown();
    RunSeconds(0.2);
    EXPECT_EQ(flightsShown(), before + 1) << "the machine's payment flies";
    RunSeconds(3.0);
    EXPECT_EQ(flightsShown(), 0) << "a landed flight goes back to the pool hidden";
}

TEST_F(CourseMachinesTest, LockedMachinesPayNothing) {
    Fund(2.0f);  // less than the first group's price
    MachineGroup& apples = Group(0);
    Buy(apples);
    EXPECT_FALSE(apples.Group()->isUnlocked);
    EXPECT_FLOAT_EQ(Wallet().money, 2.0f);
    RunSeconds(12.0);
    EXPECT_FLOAT_EQ(Wallet().money, 2.0f);
    for (const ty::Ref<ty::SceneObject>& machine : apples.machineObjects)
        EXPECT_FALSE(machine->IsActive()) << "a locked machine is not shown";
}

TEST_F(CourseMachinesTest, APressOpensTheGroupsPanelAPressOutsideOrOnAnotherGroupClosesIt) {
    Fund(1000.0f);
    LookAtRightYard();
    MachineGroup& apples = Group(0);
    MachineGroup& vans = Group(2);
    ASSERT_FALSE(vans.GetObject().IsActiveInTree()) << "later groups wait for the first purchase";
    Tap(OnScreen(apples));
    ASSERT_TRUE(Open(UnlockPanel(apples))) << "a locked group opens its unlock panel";
    EXPECT_FALSE(Open(UpgradePanel(apples)));

    Tap(OnScreen(*UnlockPanel(apples).button));
    ASSERT_TRUE(apples.Group()->isUnlocked) << "the panel's button takes the pointer";
    EXPECT_FALSE(Open(UnlockPanel(apples))) << "a bought group's unlock panel goes";
    EXPECT_TRUE(vans.GetObject().IsActiveInTree()) << "buying the first group shows the others";
    EXPECT_EQ(Placement() ? Placement()->selectedObstacle.Get() : nullptr, nullptr);

    Tap(OnScreen(apples));
    ASSERT_TRUE(Open(UpgradePanel(apples))) << "a bought group opens its upgrade panel";
    EXPECT_TRUE(UpgradePanel(apples).progressParent->IsActive())
        << "the bar shows on the panel's first opening";
    EXPECT_FLOAT_EQ(UpgradePanel(apples).fillImage->fillAmount, 0.2f)
        << "level 1 of 5 towards the next machine";
    Tap(OnScreen(*UpgradePanel(apples).button));
    EXPECT_EQ(apples.Group()->Level(), 2);
    EXPECT_TRUE(Open(UpgradePanel(apples))) << "a press on the menu is no press outside it";

    Tap(ty::Vec2(270.0f, 860.0f));  // the sky above the yard
    EXPECT_FALSE(Open(UpgradePanel(apples))) << "a press outside closes the menu";

    Tap(OnScreen(apples));
    ASSERT_TRUE(Open(UpgradePanel(apples)));
    Tap(OnScreen(vans));
    EXPECT_TRUE(Open(UnlockPanel(vans)));
    EXPECT_FALSE(Open(UpgradePanel(apples))) << "opening another group's menu closes the first";
}

// A tap on the screen's interface is the interface's alone: the follow button lying over a group toggles
// following and opens no menu behind it.
TEST_F(CourseMachinesTest, ATapOnAHudButtonOverAGroupOpensNothingBehindIt) {
    LookAtRightYard();
    MachineGroup& apples = Group(0);
    MapDragController& drag = *MapDragController::Instance;
    const ty::Vec2 follow = Live("Follow").Get<ty::UiRect>()->ScreenRect().Center();
    BringUnder(PressCentre(apples), follow);
    ASSERT_LT(glm::distance(OnScreen(apples), follow), 1.0f) << "the group lies under the button";
    const bool following = drag.followRagdoll();
    Tap(follow);
    EXPECT_NE(drag.followRagdoll(), following) << "the button took the tap";
    EXPECT_FALSE(Open(UnlockPanel(apples))) << "the group behind the button opened too";
    EXPECT_FALSE(Open(UpgradePanel(apples)));
}

// The autoplay starts its presses on the map only where no widget takes them: an open machine menu is a
// widget though it stands in the world, below the HUD; the menu closer under everything is not.
TEST_F(CourseMachinesTest, TheAutoplayCountsAnOpenMenuAsInterfaceAndTheMenuCloserAsFree) {
    Fund(1000.0f);
    LookAtRightYard();
    MachineGroup& apples = Group(0);
    Tap(OnScreen(apples));
    ASSERT_TRUE(Open(UnlockPanel(apples)));
    const struct Case {
        const char* where;
        ty::Vec2 point;
        bool free;
    } cases[] = {
        {"on the menu's button", OnScreen(*UnlockPanel(apples).button), false},
        {"on the follow button", Live("Follow").Get<ty::UiRect>()->ScreenRect().Center(), false},
        {"the sky above the yard", ty::Vec2(270.0f, 860.0f), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KestroGames::Autoplay::InterfaceFreeAt(c.point), c.free) << c.where;
}

// The groups' panels and price tags stand in the world, behind the screen's interface: where one lies
// under the zoom bar, the bar is drawn over it and takes the press.
TEST_F(CourseMachinesTest, APriceTagUnderTheZoomBarLeavesTheBarOnTopAndPressable) {
    Fund(1000.0f);
    LookAtRightYard();
    Buy(Group(0));
    MachineGroup& vans = Group(2);
    RunFrames(1);
    ASSERT_TRUE(vans.GetObject().IsActiveInTree());
    ty::SceneObject& tag = Named(vans.GetObject(), "Price tag");
    ASSERT_TRUE(tag.IsActiveInTree()) << "a group for sale shows its price";
    const ty::Slider& zoom = *MapDragController::Instance->zoomSlider;
    ASSERT_TRUE(zoom.GetObject().IsActiveInTree()) << "no panel is open";
    const ty::Vec2 onBar = zoom.GetObject().Get<ty::UiRect>()->ScreenRect().Center();
    BringUnder(tag.GetTransform().Position(), onBar);
    RunFrames(1);
    ty::Graphic* top = ty::UiSystem::Find()->Raycast(onBar);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->FindInParents<ty::Slider>(), &zoom)
        << "the topmost widget there is " << top->GetObject().Name();
    const ty::Canvas* hud = zoom.FindInParents<ty::Canvas>();
    const ty::Canvas* world = tag.Get<ty::Canvas>();
    ASSERT_TRUE(hud && world);
    EXPECT_LT(world->sortOrder, hud->sortOrder) << "the world's panels draw below the HUD";
}

TEST_F(CourseMachinesTest, PanelsShowLockedBoughtAndLastLevelGroups) {
    MachineGroup& apples = Group(0);
    struct Expected {
        const char* name;
        float money;
        int level;  // 0: still locked
        const char* price;
        const char* levelText;
        const char* earnings;
        const char* speed;
        bool marker;
        bool button;
        float bar;
    };
    const Expected cases[] = {
        {"locked, not affordable", 2.0f, 0, "$3", "", "", "", false, false, 0.0f},
        {"locked, affordable", 3.0f, 0, "$3", "", "", "", true, true, 0.0f},
        {"bought at level 1", 100000.0f, 1, "$3", "Level 1", "6", "5.0s", true, true, 0.2f},
        {"level 7", 100000.0f, 7, "$5", "Level 7", "13", "5.0s", true, true, 0.4f},
        {"last level", 100000.0f, 100, "", "Max Level", "115", "5.0s", false, false, 1.0f},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        Fund(c.money);
        if (c.level > 0 && !apples.Group()->isUnlocked)
            Buy(apples);
        while (apples.Group()->isUnlocked && apples.Group()->Level() < c.level)
            UpgradeOnce(apples);
        ProductionMenuElement& panel = c.level > 0 ? UpgradePanel(apples) : UnlockPanel(apples);
        if (*c.price != '\0') {
            EXPECT_EQ(panel.priceText->Text(), c.price);
        }
        if (c.level > 0) {
            EXPECT_EQ(panel.levelText->Text(), c.levelText);
            EXPECT_EQ(panel.earningsText->Text(), c.earnings);
            EXPECT_EQ(panel.speedText->Text(), c.speed);
            EXPECT_FLOAT_EQ(panel.fillImage->fillAmount, c.bar);
        }
        EXPECT_EQ(apples.productionUpgradeMenu->upgradeAvailable->IsActive(), c.marker);
        EXPECT_EQ(panel.button->GetObject().IsActive() && panel.button->IsInteractable(), c.button);
        EXPECT_EQ(apples.productionUpgradeMenu->unlockSprite->IsActive(), c.level == 0) << "the lock sign";
    }
}

TEST_F(CourseMachinesTest, ARestartKeepsEveryMachineLevelAndUnlock) {
    Fund(100000.0f);
    Buy(Group(0));
    for (int i = 0; i < 5; ++i)
        UpgradeOnce(Group(0));
    Buy(Group(1));
    UpgradeOnce(Group(1));
    RunFrames(2);
    const std::vector<bool> on0{true, true, false};
    RestartGame();

    struct Expected {
        size_t group;
        bool unlocked;
        int level;
        std::vector<bool> machinesOn;
    };
    const Expected cases[] = {
        {0, true, 6, on0},
        {1, true, 2, {true, false, false}},
        {2, false, 1, {false, false}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.group);
        MachineGroup& g = Group(c.group);
        EXPECT_EQ(g.Group()->isUnlocked, c.unlocked);
        EXPECT_EQ(g.Group()->Level(), c.level);
        ASSERT_EQ(g.machineObjects.size(), c.machinesOn.size());
        for (size_t m = 0; m < c.machinesOn.size(); ++m) {
            EXPECT_EQ(g.Group()->production[m].isUnlocked, c.machinesOn[m]) << "machine " << m;
            EXPECT_EQ(g.machineObjects[m]->IsActive(), c.machinesOn[m]) << "machine " << m << " shown";
        }
        if (c.unlocked) {
            EXPECT_EQ(UpgradePanel(g).levelText->Text(), "Level " + std::to_string(c.level));
        }
        EXPECT_TRUE(g.GetObject().IsActiveInTree()) << "every group shows once one is bought";
    }
}

// Every picture the course asks for at its start (the store's hazard cards, the machine kinds for the
// order slots, the shop's items) is of something with meshes to draw: the renderer pictures the mesh
// renderers it finds under the subject, passing over hidden objects, and a picture of nothing stays empty.
class CoursePicturesTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        // The window's renderer takes the pictures; here they are kept to be looked at.
        engine.AddSystem<ty::SceneGraphics>().SetHasRenderer(true);
    }
};

TEST_F(CoursePicturesTest, EveryPictureTheCourseAsksForHasMeshesToDraw) {
    RegisterScenes();
    GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
    const std::vector<ty::PictureRequest>& pictures = ty::SceneGraphics::Find()->PendingPictures();
    ASSERT_FALSE(pictures.empty());
    size_t machines = 0;
    for (const ty::PictureRequest& picture : pictures) {
        ASSERT_TRUE(picture.subject);
        SCOPED_TRACE(picture.subject->Name());
        std::vector<ty::MeshRenderer*> renderers;
        picture.subject->FindAllInChildren(renderers);
        const auto drawn = std::count_if(renderers.begin(), renderers.end(),
                                         [](const ty::MeshRenderer* r) { return bool(r->DrawnMesh()); });
        EXPECT_GT(drawn, 0) << "nothing to picture";
        machines += picture.subject->Name() == "Delivery";
    }
    EXPECT_EQ(machines, 1u) << "the machine kinds are pictured too";
}

}  // namespace
}  // namespace content
