/*
 * Taps on a simulated screen and counts how often menus are told to close. A tap that lands on the
 * collider group sets the static objectClickedThisFrame, and the handler on the full-canvas
 * background then skips raising OnClickOutside for that tap. Flag and event are both static and
 * shared by all handlers, so the fixture resets the flag and removes its listener around every
 * test. A handler may also raise the event on its first frame, which most tests let pass before
 * they count.
 */
#include "game/Template/ClickOutsideHandler.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/press/PressRouter.h"
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using KestroGames::ClickOutsideHandler;

// Stands in for a machine group: a collider in the course that opens its menu when pressed and claims the
// tap so that the outside click does not close that menu again.
class TappableGroup : public ty::Component {
  public:
    void OnPressed() override {
        ++opened;
        ClickOutsideHandler::objectClickedThisFrame = true;
    }
    int opened = 0;
};

class ClickOutsideHandlerTest : public ty::testing::UiTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        UiTest::AddSystems(engine);
        // The group is a collider in the world and not a canvas element, so a tap on it needs
        // physics and the press router on top of the UI systems.
        engine.AddSystem<ty::PhysicsWorld>();
        engine.AddSystem<ty::PressRouter>();
    }

    void SetUp() override {
        UiTest::SetUp();
        ClickOutsideHandler::objectClickedThisFrame = false;
        // Added before the handler exists, so that the close on the handler's first frame is
        // counted too.
        ClickOutsideHandler::OnClickOutside.Add(this, [this] { ++closings; });

        ty::SceneObject& cam = ty::SceneObject::Create("camera");
        cam.SetTag("MainCamera");
        // Ten units back on x and turned 90 degrees about y, the camera faces the origin, where
        // the group's unit box sits.
        cam.GetTransform().SetPositionAndRotation(ty::Vec3(-10, 0, 0),
                                                  ty::AngleAxis(90.0f, ty::Vec3(0, 1, 0)));
        camera = &cam.Add<ty::Camera>();

        ty::SceneObject& group = ty::SceneObject::Create("group");
        group.Add<ty::BoxCollider>().SetSize(ty::Vec3(1));
        groupTaps = &group.Add<TappableGroup>();

        // The background element: the whole canvas, behind every menu.
        ty::Canvas& canvas = MakeCanvas();
        ty::SceneObject& background = MakeBox(canvas.GetTransform(), {0, 0}, {1080, 1920}, "background");
        handler = &background.Add<ClickOutsideHandler>();
    }

    void TearDown() override {
        // The listener captures the fixture, so it has to go before the fixture does.
        ClickOutsideHandler::OnClickOutside.Remove(this);
        ClickOutsideHandler::objectClickedThisFrame = false;
        UiTest::TearDown();
    }

    // Projects the origin, the centre of the group's box, so the tap follows the camera set up
    // above.
    ty::Vec2 GroupOnScreen() const { return ty::Vec2(camera->WorldToScreen(ty::Vec3(0))); }

    ty::Camera* camera = nullptr;
    TappableGroup* groupTaps = nullptr;
    ClickOutsideHandler* handler = nullptr;
    int closings = 0;
};

TEST_F(ClickOutsideHandlerTest, EveryListeningMenuStartsClosed) {
    EXPECT_EQ(ClickOutsideHandler::Instance.Get(), handler);
    RunFrames(1);
    EXPECT_EQ(closings, 1);
    RunFrames(5);
    EXPECT_EQ(closings, 1) << "only once";
}

TEST_F(ClickOutsideHandlerTest, ATapClosesMenusUnlessSomethingClaimedIt) {
    struct Case {
        const char* name;
        bool onGroup;
        int opened, closings;
    };
    const Case cases[] = {
        {"a tap on a machine group opens its menu and leaves it open", true, 1, 0},
        {"a tap on the background closes the menus", false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the first-frame close go by before the counters are zeroed; otherwise the first
        // case would count one closing too many.
        RunFrames(2);
        closings = 0;
        groupTaps->opened = 0;
        Tap(c.onGroup ? GroupOnScreen() : ty::Vec2(30, 30));
        RunFrames(1);
        EXPECT_EQ(groupTaps->opened, c.opened);
        EXPECT_EQ(closings, c.closings);
        // Holds in both cases: the flag is down again after the claimed tap, and the unclaimed tap
        // leaves it down.
        EXPECT_FALSE(ClickOutsideHandler::objectClickedThisFrame) << "the claim lasts one tap";
    }
}

TEST_F(ClickOutsideHandlerTest, AClaimIsSpentOnOneTap) {
    RunFrames(2);
    closings = 0;
    // The first tap is claimed and adds no closing, the second adds one. A claim that lingered
    // would swallow the second and leave closings at 0.
    Tap(GroupOnScreen());
    Tap(ty::Vec2(30, 30));
    EXPECT_EQ(groupTaps->opened, 1);
    EXPECT_EQ(closings, 1) << "the next tap outside closes again";
}

TEST_F(ClickOutsideHandlerTest, AMenusOwnBackdropDoesNotCloseItsMenuWhenItFirstOpensButATapOnItDoes) {
    RunFrames(2);
    // A menu built hidden, with a backdrop of its own over the whole screen above the scene's catcher.
    ty::Canvas& menuCanvas = MakeCanvas();
    menuCanvas.sortOrder = 10;
    ty::SceneObject& menu = MakeBox(menuCanvas.GetTransform(), {0, 0}, {1080, 1920}, "menu");
    // Hidden before the backdrop is added, so the backdrop's first frame waits until the menu
    // opens.
    menu.SetActive(false);
    ty::SceneObject& backdrop = MakeBox(menu.GetTransform(), {0, 0}, {1080, 1920}, "menu backdrop");
    backdrop.Add<ClickOutsideHandler>().closeMenusAtFirstFrame = false;
    RunFrames(1);
    closings = 0;

    menu.SetActive(true);  // the first opening: the backdrop's first frame
    RunFrames(2);
    EXPECT_EQ(closings, 0) << "opening the menu closed it";
    Tap(ty::Vec2(30, 30));
    RunFrames(1);
    // One tap gives one closing although two handlers cover that point.
    EXPECT_EQ(closings, 1);
}

}  // namespace
