// The orbiting camera: drags inside the area turn it about the target, letting go swings it home.
#include "game/Economy/CameraRotator.h"

#include <cmath>
#include <vector>

#include "engine/ui/UiTestSupport.h"

namespace {

using KestroGames::CameraRotator;
using ty::Vec2;
using ty::Vec3;

class CameraRotatorTest : public ty::testing::UiTest {
  protected:
    // A camera at (-10, 5, 0) turned 90 degrees about up, orbiting a target at the origin; with
    // `withArea`, drags count only in the screen's middle band (y 240..720 of 960).
    CameraRotator& MakeRotator(bool withArea, Vec3 cameraAt = Vec3(-10, 5, 0),
                               ty::Quat cameraTurn = ty::AngleAxis(90.0f, Vec3(0, 1, 0))) {
        camera = &ty::SceneObject::Create("camera").GetTransform();
        camera->SetPositionAndRotation(cameraAt, cameraTurn);
        target = &ty::SceneObject::Create("target").GetTransform();
        ty::SceneObject& o = ty::SceneObject::Create("rotator");
        o.SetActive(false);
        CameraRotator& rotator = o.Add<CameraRotator>();
        rotator.camera = camera;
        rotator.lookAtTarget = target;
        if (withArea) {
            ty::Canvas& canvas = MakeCanvas();
            rotator.mapRect =
                MakeBox(canvas.GetTransform(), Vec2(0), Vec2(1080, 960), "area").Get<ty::UiRect>();
        }
        o.SetActive(true);
        RunFrames(1);
        return rotator;
    }
    // Presses at `from` and moves `pixels` to the right in the next frame, still holding.
    void DragRight(Vec2 from, float pixels) {
        Input().PressAt(from);
        RunFrames(1);
        Input().MoveTo(from + Vec2(pixels, 0));
        RunFrames(1);
    }
    float TurnedFromStart(const CameraRotator& rotator) const {
        return ty::AngleBetween(camera->Rotation(), rotator.startRot);
    }

    ty::Transform* camera = nullptr;
    ty::Transform* target = nullptr;
};

TEST_F(CameraRotatorTest, ADragTurnsTheCameraAboutTheTargetOnlyInsideTheArea) {
    // 30 pixels in a frame of 1/60 s at 5 degrees per pixel-second: 2.5 degrees about world up.
    struct Case {
        const char* where;
        Vec2 from;
        bool withArea;
        float degrees;
    };
    const Case cases[] = {
        {"no area: the whole screen", Vec2(270, 100), false, 2.5f},
        {"inside the area", Vec2(270, 480), true, 2.5f},
        {"below the area", Vec2(270, 100), true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Restart();
        CameraRotator& rotator = MakeRotator(c.withArea);
        DragRight(c.from, 30.0f);
        const float a = glm::radians(c.degrees);
        const Vec3 expected(-10.0f * std::cos(a), 5.0f, 10.0f * std::sin(a));
        EXPECT_NEAR(glm::distance(camera->Position(), expected), 0.0f, 1e-4f);
        EXPECT_NEAR(TurnedFromStart(rotator), c.degrees, 1e-2f) << "the camera did not turn with its orbit";
    }
}

TEST_F(CameraRotatorTest, LetGoItSwingsHomeByTheAngleTimesTheFrameTime) {
    CameraRotator& rotator = MakeRotator(false);
    DragRight(Vec2(100, 480), 360.0f);  // 30 degrees
    ASSERT_NEAR(TurnedFromStart(rotator), 30.0f, 1e-2f);
    Input().Release();
    RunFrames(1);
    EXPECT_NEAR(TurnedFromStart(rotator), 30.0f * 59.0f / 60.0f, 1e-2f);
    // Each frame closes a sixtieth of what is left: after a second, 30 * (59/60)^60.
    RunFrames(59);
    EXPECT_NEAR(TurnedFromStart(rotator), 30.0f * std::pow(59.0f / 60.0f, 60.0f), 2e-2f);
    // On its way home it stays on the orbit, at the same height.
    EXPECT_NEAR(glm::distance(camera->Position(), target->Position()), std::sqrt(125.0f), 1e-3f);
    EXPECT_NEAR(camera->Position().y, 5.0f, 1e-4f);
    // It stops once the two rotations agree to a dot product of 0.999999: within 0.17 degrees, which on
    // this 11.2 m orbit is 3.3 cm.
    RunSeconds(10.0);
    EXPECT_NEAR(glm::distance(camera->Position(), Vec3(-10, 5, 0)), 0.0f, 0.033f);
    const Vec3 stopped = camera->Position();
    RunFrames(10);
    EXPECT_EQ(camera->Position(), stopped);
}

TEST_F(CameraRotatorTest, LetGoItSwingsHomeTheShorterWayWhicheverWayTheLastDragWent) {
    // Each drag is a list of one-frame moves (pixels to the right; 12 pixels turn 1 degree). Where the
    // camera stands after them, read against the start the shorter way: each frame home closes a sixtieth.
    struct Case {
        const char* what;
        std::vector<float> moves;
        float standsAt;  // degrees from the start, the shorter way round (always positive)
    };
    const Case cases[] = {
        {"past half a turn to the right", {2400.0f}, 160.0f},
        {"past half a turn to the left", {-2400.0f}, 160.0f},
        {"right, then a small move back", {360.0f, -12.0f}, 29.0f},
        {"left, then a small move back", {-360.0f, 12.0f}, 29.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        CameraRotator& rotator = MakeRotator(false);
        Vec2 at(100, 480);
        Input().PressAt(at);
        RunFrames(1);
        for (float move : c.moves) {
            at.x += move;
            Input().MoveTo(at);
            RunFrames(1);
        }
        ASSERT_NEAR(TurnedFromStart(rotator), c.standsAt, 1e-2f);
        Input().Release();
        RunFrames(1);
        EXPECT_NEAR(TurnedFromStart(rotator), c.standsAt * 59.0f / 60.0f, 2e-2f) << "it swung away from home";
        RunSeconds(10.0);
        EXPECT_LT(TurnedFromStart(rotator), 0.2f);
        EXPECT_NEAR(glm::distance(camera->Position(), Vec3(-10, 5, 0)), 0.0f, 0.04f);
    }
}

TEST_F(CameraRotatorTest, EnablingPutsTheCameraBackWhereItWokeUnlessThatWasTheDefault) {
    // A camera that woke at (1, 1, 1) or unturned cannot be told from one never read, so that part stays.
    const ty::Quat turned = ty::AngleAxis(90.0f, Vec3(0, 1, 0));
    struct Case {
        const char* name;
        Vec3 wokeAt;
        ty::Quat wokeTurned;
        bool positionBack, rotationBack;
    };
    const Case cases[] = {
        {"both read", Vec3(-10, 5, 0), turned, true, true},
        {"woke at (1, 1, 1)", Vec3(1, 1, 1), turned, false, true},
        {"woke unturned", Vec3(-10, 5, 0), ty::IdentityRotation(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        CameraRotator& rotator = MakeRotator(false, c.wokeAt, c.wokeTurned);
        const Vec3 elsewhere(3, 4, 5);
        const ty::Quat otherTurn = ty::AngleAxis(-40.0f, Vec3(0, 1, 0));
        rotator.SetEnabled(false);
        camera->SetPositionAndRotation(elsewhere, otherTurn);
        rotator.SetEnabled(true);
        EXPECT_EQ(camera->Position(), c.positionBack ? c.wokeAt : elsewhere);
        EXPECT_NEAR(ty::AngleBetween(camera->Rotation(), c.rotationBack ? c.wokeTurned : otherTurn), 0.0f,
                    1e-2f);
        EXPECT_EQ(rotator.lastDir, 0);
    }
}

}  // namespace
