/*
 * Runs a MapDragController through simulated frames and checks where its camera ends up. The
 * fixture builds a figure, a camera, a zoom slider and the controller; the tests then set pointer,
 * wheel or touch input and call RunFrames, so each input step is seen by the frames that follow
 * it. Direct calls such as FollowTarget and SetCameraPosition are checked without a frame in
 * between. The camera's transform is the shared state that drags, inertia, follow mode and resets
 * all write to, and several tests set these against each other. The interface tests reuse the same
 * fixture with a UiSystem added.
 */
#include "game/Economy/MapDragController.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Course/ObstaclePlacement.h"
#include "support/EngineTest.h"

namespace {

using ty::Vec2;
using ty::Vec3;

class MapDragControllerTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ragdoll = &ty::SceneObject::Create("ragdoll");
        ragdoll->GetTransform().SetPosition({0, 10, 0});
        ty::SceneObject& cameraObject = ty::SceneObject::Create("course camera");
        // The camera starts 2 above the figure, 12 against 10. The controller takes this
        // difference when it wakes, and the follow test expects it back: with the figure at -30
        // the camera settles at -28.
        cameraObject.GetTransform().SetPosition({-20, 12, 0});
        camera = &cameraObject.Add<ty::Camera>();
        camera->SetFieldOfView(60.0f);
        slider = &ty::SceneObject::Create("zoom").Add<ty::Slider>();
        ty::SceneObject& controllerObject = ty::SceneObject::Create("map drag");
        // The object stays inactive until its fields are filled in, because waking already uses
        // the camera: startPosition and the height offset are taken then.
        controllerObject.SetActive(false);
        controller = &controllerObject.Add<MapDragController>();
        controller->mapCamera = camera;
        controller->zoomSlider = slider;
        controller->ragdollCharacter = &ragdoll->GetTransform();
        controller->zLimits = Vec2(-5.0f, 50.0f);
        // With a multiplier of 1 the speed left by a drag equals its eased step: a move of 80
        // pixels gives a dragVelocity of 80 / 8 = 10.
        controller->velocityMultiply = 1.0f;
        controllerObject.SetActive(true);
        RunFrames(1);
    }
    Vec3 CameraPos() const { return camera->GetTransform().Position(); }

    ty::SceneObject* ragdoll = nullptr;
    ty::Camera* camera = nullptr;
    ty::Slider* slider = nullptr;
    MapDragController* controller = nullptr;
};

TEST_F(MapDragControllerTest, ADragPastTheZLimitIsRefusedAlongZWhileYStillMoves) {
    // No drag area is configured: the whole screen is one.
    camera->GetTransform().SetPosition({-20, 12, 49});
    Input().PressAt({100, 100});
    RunFrames(1);
    Input().MoveTo({120, 140});  // +20 along z would pass 50; +40 in y
    RunFrames(1);
    EXPECT_FLOAT_EQ(CameraPos().z, 49.0f);
    // Each axis is judged alone. The 40 pixels in y give a step of 5, so y ends at 17. The step in
    // z would be 2.5, to 51.5, and is dropped whole: z stays at 49 and does not slide on to 50.
    EXPECT_NEAR(CameraPos().y, 12.0f + 40.0f * 0.125f, 1e-4);
    EXPECT_TRUE(controller->isDragging);

    // A small move inside the limits eases an eighth of the way.
    Input().MoveTo({112, 140});
    RunFrames(1);
    // The move counts from the pointer's last position, 120, not from the press at 100: 112 - 120
    // = -8, so z goes to 48. Counted from the press it would be +12 and refused again.
    EXPECT_NEAR(CameraPos().z, 49.0f - 8.0f * 0.125f, 1e-4);
}

TEST_F(MapDragControllerTest, InertiaDecaysByTheDecelerationAndStopsBelowTheThreshold) {
    Input().PressAt({100, 100});
    RunFrames(1);
    Input().MoveTo({100, 180});
    RunFrames(1);
    const float v0 = controller->dragVelocity.y;
    EXPECT_NEAR(v0, 10.0f, 1e-4);
    Input().Release();
    RunFrames(1);
    // The frame that sees the release already decays the speed, from 10 to 9, which is why the
    // counter below starts at 1.
    EXPECT_NEAR(controller->dragVelocity.y, v0 * 0.9f, 1e-4);
    int frames = 1;
    // The bound of 200 ends the loop if the speed never settles. The last frame is left out of the
    // ratio check, since there the speed goes from about 0.0515 straight to 0 and not to 0.0464.
    while (controller->dragVelocity.y != 0.0f && frames < 200) {
        const float before = controller->dragVelocity.y;
        RunFrames(1);
        ++frames;
        if (controller->dragVelocity.y != 0.0f) {
            EXPECT_NEAR(controller->dragVelocity.y, before * 0.9f, 1e-4);
        }
    }
    // 10 * 0.9^n < 0.05 first at n = 51.
    EXPECT_EQ(frames, 51);
    const Vec3 rest = CameraPos();
    RunFrames(5);
    // Compared exactly: once the speed is zero the camera must not creep at all.
    EXPECT_EQ(CameraPos(), rest);
}

TEST_F(MapDragControllerTest, WheelAndPinchZoomStayInsideTheLimitsAndTheSliderFollows) {
    controller->pinchSpeed = 1000.0f;  // arrive in one frame
    for (int i = 0; i < 20; ++i) {
        Input().Wheel(-10.0f);  // wheel down zooms out
        RunFrames(1);
    }
    // The slider runs against the angle: 0 at the widest view of 100 degrees, 1 at the narrowest
    // of 5.
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 100.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);

    controller->touchSupported = true;
    Input().TouchBegin(1, {100, 100});
    Input().TouchBegin(2, {200, 100});
    // A frame with both fingers down and still gives the pinch its starting distance of 100
    // pixels. Each step below adds 40, up to 500.
    RunFrames(1);
    for (int i = 0; i < 10; ++i) {
        Input().TouchMove(1, {100.0f - 20.0f * float(i + 1), 100});
        Input().TouchMove(2, {200.0f + 20.0f * float(i + 1), 100});
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 5.0f) << "fingers apart zoom in, never past the minimum";
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

TEST_F(MapDragControllerTest, FollowKeepsTheWakingHeightOffsetAndLinesUpInZ) {
    // Follow mode is off after waking here, so one toggle turns it on.
    controller->OnToggleChanged();
    ASSERT_TRUE(controller->followRagdoll());
    ragdoll->GetTransform().SetPosition({0, -30, 20});
    // Following closes the gap gradually, so it gets five seconds before the comparison. Only y
    // and z are followed; x keeps its -20.
    RunSeconds(5.0);
    EXPECT_NEAR(CameraPos().y, -30.0f + 2.0f, 1e-3);
    EXPECT_NEAR(CameraPos().z, 20.0f, 1e-3);
    EXPECT_FLOAT_EQ(CameraPos().x, -20.0f);

    KestroGames::Tumbleyard::ObstaclePlacement::OnBuyObstacle.Raise();
    EXPECT_FALSE(controller->followRagdoll()) << "buying a hazard ends follow mode";
}

TEST_F(MapDragControllerTest, NoPanWhileAHazardIsDraggedAndNeverBelowTheLowerZLimit) {
    KestroGames::Tumbleyard::ObstaclePlacement::OnIsDragging.Raise(true);
    const Vec3 before = CameraPos();
    Input().PressAt({100, 100});
    RunFrames(1);
    // Were panning allowed, this move would shift y by 200 / 8 = 25, even though z would be
    // refused at its upper limit.
    Input().MoveTo({300, 300});
    RunFrames(1);
    EXPECT_EQ(CameraPos(), before);
    EXPECT_FALSE(slider->IsInteractable());
    KestroGames::Tumbleyard::ObstaclePlacement::OnIsDragging.Raise(false);

    controller->SetCameraPosition({-20, 0, -100});
    // Unlike a drag past a limit, which is dropped, a position set directly is moved to the limit:
    // -100 becomes -5.
    EXPECT_FLOAT_EQ(CameraPos().z, -5.0f);
    controller->NewMinY(-3.0f);
    // The minimum only goes down: after -3 the higher 4 changes nothing.
    controller->NewMinY(4.0f);
    EXPECT_FLOAT_EQ(controller->minYposition, -3.0f);
}

TEST_F(MapDragControllerTest, FollowingADraggedHazardClosesTheSharedPartOfTheWayInYAndZOnly) {
    // From (-20, 12, 0) towards the hazard at (5, 0, 20) with the offset (0, 2, -3): the point (-20, 2, 17).
    struct Case {
        const char* name;
        float speed;
        Vec3 hazard;
        int calls;
        Vec3 expected;
    };
    // Each call closes the share offCameraSpeed of what is left, so one call gives y = 12 - 10 *
    // 0.25 = 9.5, and after eight calls 0.75^8 = 0.100113 of the way remains. The share is held
    // between 0 and 1. In the last row the point aimed at is (-20, 6, -33), and z stops at -5.
    const Case cases[] = {
        {"a quarter of the way", 0.25f, Vec3(5, 0, 20), 1, Vec3(-20, 9.5f, 4.25f)},
        {"eight frames of it", 0.25f, Vec3(5, 0, 20), 8,
         Vec3(-20, 2.0f + 10.0f * 0.100113f, 17.0f * 0.899887f)},
        {"a speed above one arrives", 1.5f, Vec3(5, 0, 20), 1, Vec3(-20, 2, 17)},
        {"a negative speed stays", -1.0f, Vec3(5, 0, 20), 1, Vec3(-20, 12, 0)},
        {"never below the lower z limit", 1.0f, Vec3(0, 4, -30), 1, Vec3(-20, 6, -5)},
    };
    ty::Transform& hazard = ty::SceneObject::Create("dragged hazard").GetTransform();
    controller->offset = Vec3(7, 2, -3);  // its x is never used
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->GetTransform().SetPosition({-20, 12, 0});
        controller->offCameraSpeed = c.speed;
        hazard.SetPosition(c.hazard);
        // No frame runs between the calls, so FollowTarget alone accounts for the movement.
        for (int i = 0; i < c.calls; ++i)
            controller->FollowTarget(hazard);
        EXPECT_NEAR(glm::distance(CameraPos(), c.expected), 0.0f, 1e-4f);
    }
}

TEST_F(MapDragControllerTest, AResetPutsTheCameraBackAtTheEndOfAFrameWhateverMovedItDuringIt) {
    // Follow mode pulls the camera towards the figure every physics step, and a fling's inertia pushes it
    // every frame.
    controller->OnToggleChanged();
    ragdoll->GetTransform().SetPosition({0, -30, 20});
    RunSeconds(1.0);
    // The camera must really have left its start, or the loop below would end at once and prove
    // nothing.
    ASSERT_GT(glm::distance(CameraPos(), controller->startPosition), 5.0f);
    EXPECT_EQ(controller->startPosition, Vec3(-20, 12, 0)) << "where it woke";
    controller->dragVelocity = Vec3(0, 40, 40);
    // Follow mode is still on and the fling still has speed, so a position written at the wrong
    // moment of the frame would be overwritten by one of them.
    controller->RagdollReset();
    EXPECT_NE(CameraPos(), controller->startPosition) << "not at once: after the next physics step";
    int frames = 0;
    // The loop may run one frame longer than the three allowed, so a reset that comes late is told
    // apart from one that never comes.
    while (CameraPos() != controller->startPosition && frames < 4) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(CameraPos(), controller->startPosition) << "never put back";
    EXPECT_LE(frames, 3);
    // Follow mode carries on from there.
    controller->dragVelocity = Vec3(0.0f);
    // The figure is still at -30, so following aims at y = -28 and the camera has to sink again.
    // The fling is cleared first because its upward speed would work against that.
    RunSeconds(0.5);
    EXPECT_LT(CameraPos().y, 12.0f);
}

TEST_F(MapDragControllerTest, EveryKindOfMoveStopsAtTheLowerZLimit) {
    // Each way the camera moves along z, pushed well past the lower limit (-5) from just above it.
    struct Case {
        const char* how;
        bool smoothDrag;
        bool follow;
    };
    const Case cases[] = {
        {"a drag that jumps", false, false},
        {"an eased drag and its inertia", true, false},
        {"following the figure", false, true},
    };
    for (const Case& c : cases) {
        controller->smoothDrag = c.smoothDrag;
        // Follow mode or speed left from the previous row would move the camera in this one, so
        // both are cleared before it is placed.
        controller->SetFollowRagdoll(false);
        controller->dragVelocity = Vec3(0.0f);
        camera->GetTransform().SetPosition({-20, 12, -4});
        if (c.follow) {
            ragdoll->GetTransform().SetPosition({0, 10, -60});
            controller->SetFollowRagdoll(true);
            RunSeconds(2.0);
        } else {
            Input().PressAt({100, 100});
            RunFrames(1);
            Input().MoveTo({50, 100});  // 50 pixels left: 50 units towards -z
            RunFrames(1);
            // Both a refused step and a stop at the limit satisfy this. Unchecked, the eased step
            // of 50 / 8 = 6.25 would lead from -4 to -10.25.
            EXPECT_GE(CameraPos().z, -5.0f) << c.how << ", while held";
            Input().Release();
            // Long enough for any speed left after the release to push on towards the limit.
            RunFrames(30);
        }
        EXPECT_GE(CameraPos().z, -5.0f) << c.how;
    }
}

TEST_F(MapDragControllerTest, ACourseCanOpenFollowingTheFigureUntilThePlayerPans) {
    ty::SceneObject& on = ty::SceneObject::Create("following icon");
    ty::SceneObject& off = ty::SceneObject::Create("not following icon");
    ty::SceneObject& o = ty::SceneObject::Create("following map drag");
    o.SetActive(false);
    MapDragController& follower = o.Add<MapDragController>();
    follower.mapCamera = camera;
    follower.ragdollCharacter = &ragdoll->GetTransform();
    follower.followImage = &on;
    follower.notFollowImage = &off;
    follower.followAtStart = true;
    controller->GetObject().SetActive(false);  // one camera, one controller
    o.SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(follower.followRagdoll());
    // The two icons are opposites: the one for the current mode is active, the other is not.
    EXPECT_TRUE(on.IsActive());
    EXPECT_FALSE(off.IsActive());

    Input().PressAt({100, 100});
    RunFrames(1);
    Input().MoveTo({100, 130});
    RunFrames(1);
    EXPECT_FALSE(follower.followRagdoll()) << "a pan hands the camera to the player";
    EXPECT_TRUE(off.IsActive());
}

// The course's screen: a zoom bar and a follow button over the world, and under everything the
// catcher that closes open menus.
class MapDragOnInterfaceTest : public MapDragControllerTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::UiSystem>(); }
    static ty::SceneObject& Widget(ty::Canvas& canvas, const char* name, Vec2 position, Vec2 size) {
        ty::SceneObject& o = ty::SceneObject::Create(name, &canvas.GetTransform());
        ty::UiRect& rect = o.Add<ty::UiRect>();
        rect.SetSize(size);
        rect.SetAnchoredPosition(position);
        o.Add<ty::Image>();
        return o;
    }
};

// A press that starts on a widget is the widget's: the zoom bar does not pan the camera nor end follow
// mode, and the follow button's tap turns following off (the held frame must not turn it off first, or
// the click turns it back on). The menu closer is background: a press on it pans like one on nothing.
TEST_F(MapDragOnInterfaceTest, APressThatStartsOnAWidgetNeverPansNorTouchesFollowMode) {
    ty::Canvas& back = ty::Canvas::CreateScreen("menu closer", -1);
    // Its size of 5000 puts it under the points pressed below, and the canvas order of -1 places
    // it beneath the hud at 0, so the bar and the button come first where they overlap it.
    Widget(back, "outside the menus", Vec2(0), Vec2(5000)).Get<ty::Image>()->background = true;
    ty::Canvas& hud = ty::Canvas::CreateScreen("hud", 0);
    ty::SceneObject& bar = Widget(hud, "zoom bar", Vec2(400, 0), Vec2(60, 700));
    ty::SceneObject& follow = Widget(hud, "follow", Vec2(-300, -600), Vec2(200, 200));
    follow.Add<ty::Button>().onClick.Add(controller, [this] { controller->OnToggleChanged(); });
    RunFrames(1);
    const struct Case {
        const char* where;
        Vec2 point;
        bool pans;
        bool followingAfter;
    } cases[] = {
        {"on the menu closer", Vec2(100, 800), true, false},
        {"on the zoom bar", bar.Get<ty::UiRect>()->ScreenRect().Center(), false, true},
        {"on the follow button", follow.Get<ty::UiRect>()->ScreenRect().Center(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        controller->SetFollowRagdoll(true);
        controller->dragVelocity = Vec3(0.0f);
        // Following would also choose y = 12, the figure's 10 plus the offset of 2, so follow mode
        // leaves the height alone and a changed y can only come from a pan.
        camera->GetTransform().SetPosition({-20, 12, 0});
        Input().PressAt(c.point);
        RunFrames(1);
        for (int step = 1; step <= 3; ++step) {  // a finger that shakes a little, short of a drag
            Input().MoveTo(c.point + Vec2(0.0f, 2.0f * float(step)));
            RunFrames(1);
        }
        EXPECT_EQ(controller->isDragging, c.pans) << "while held";
        Input().Release();
        RunFrames(2);
        // Six pixels of movement are enough to tell: even a small pan leaves y off 12.
        EXPECT_EQ(CameraPos().y != 12.0f, c.pans) << "the camera stands at y " << CameraPos().y;
        EXPECT_EQ(controller->followRagdoll(), c.followingAfter);
    }
}

}  // namespace
