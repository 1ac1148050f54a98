#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/press/PressRouter.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

class PressCounter : public Component {
  public:
    void OnPressed() override { ++presses; }
    int presses = 0;
};

class PressTest : public PhysicsTest {
  protected:
    void AddSystems(Engine& engine) override {
        PhysicsTest::AddSystems(engine);
        engine.AddSystem<PressRouter>();
    }
    // The course view: the camera at negative x looking along +x, so +z is to the right of the screen.
    Camera& CourseCamera() {
        SceneObject& o = SceneObject::Create("camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPositionAndRotation(Vec3(-10, 0, 0), AngleAxis(90.0f, Vec3(0, 1, 0)));
        return o.Add<Camera>();
    }
};

TEST_F(PressTest, PressThroughTheMainCameraReachesTheColliderUnderThePointer) {
    Camera& camera = CourseCamera();
    SceneObject& right = StaticBox("right", Vec3(0, 0, 2), Vec3(1));
    SceneObject& left = StaticBox("left", Vec3(0, 0, -2), Vec3(1));
    auto& rightCount = right.Add<PressCounter>();
    auto& leftCount = left.Add<PressCounter>();
    RunFrames(1);

    Vec3 onScreen = camera.WorldToScreen(right.GetTransform().Position());
    EXPECT_GT(onScreen.x, Screen::Width() / 2.0f);
    EXPECT_NEAR(onScreen.y, Screen::Height() / 2.0f, 1e-2f);
    EXPECT_NEAR(onScreen.z, 10.0f, 1e-4f);

    Input().PressAt(Vec2(onScreen));
    RunFrames(1);
    EXPECT_EQ(rightCount.presses, 1);
    EXPECT_EQ(leftCount.presses, 0);
    RunFrames(3);  // held, not pressed again
    EXPECT_EQ(rightCount.presses, 1);
    Input().Release();
    RunFrames(1);

    Input().PressAt(Vec2(10, 10));  // the bottom-left corner shows nothing
    RunFrames(1);
    EXPECT_EQ(rightCount.presses + leftCount.presses, 1);
}

TEST_F(PressTest, NearestColliderWinsAndTheOtherObjectsHearNothing) {
    CourseCamera();
    SceneObject& front = StaticBox("front", Vec3(-2, 0, 0), Vec3(1));
    SceneObject& back = StaticBox("back", Vec3(2, 0, 0), Vec3(3));
    auto& frontCount = front.Add<PressCounter>();
    auto& backCount = back.Add<PressCounter>();
    RunFrames(1);
    Input().PressAt(Vec2(Screen::Width() / 2.0f, Screen::Height() / 2.0f));
    RunFrames(1);
    EXPECT_EQ(frontCount.presses, 1);
    EXPECT_EQ(backCount.presses, 0);
}

TEST_F(PressTest, ALayerOutsideThePressableOnesLetsThePressThroughToWhatIsBehind) {
    CourseCamera();
    SceneObject& wall = StaticBox("glass wall", Vec3(-2, 0, 0), Vec3(0.2f, 10, 10));
    wall.SetLayer(5);
    SceneObject& back = StaticBox("back", Vec3(2, 0, 0), Vec3(1));
    auto& wallCount = wall.Add<PressCounter>();
    auto& backCount = back.Add<PressCounter>();
    GetEngine().GetSystem<PressRouter>()->pressableLayers = Layers::kAll & ~(1u << 5);
    RunFrames(1);
    Input().PressAt(Vec2(Screen::Width() / 2.0f, Screen::Height() / 2.0f));
    RunFrames(1);
    EXPECT_EQ(wallCount.presses, 0);
    EXPECT_EQ(backCount.presses, 1);
}

TEST_F(PressTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    SceneObject& a = SceneObject::Create("a");
    Camera& first = a.Add<Camera>();
    SceneObject& b = SceneObject::Create("b");
    Camera& second = b.Add<Camera>();
    EXPECT_EQ(Camera::Main(), &first);
    b.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    a.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(PressTest, ScreenRayAndScreenToWorldInvertWorldToScreen) {
    Camera& camera = CourseCamera();
    camera.SetFieldOfView(40.0f);
    const Vec3 points[] = {{0, 0, 0}, {0, 3, 2}, {5, -1, -4}, {-5, 0.5f, 0.25f}};
    for (const Vec3& p : points) {
        Vec3 s = camera.WorldToScreen(p);
        Vec3 back = camera.ScreenToWorld(s);
        EXPECT_LT(glm::length(back - p), 1e-3f) << p.x << " " << p.y << " " << p.z;
        Ray ray = camera.ScreenRay(Vec2(s));
        Vec3 toPoint = glm::normalize(p - ray.origin);
        EXPECT_GT(glm::dot(toPoint, ray.direction), 1.0f - 1e-5f);
    }
    // Screen right is forward x up; the top of the screen is up.
    Vec3 right = camera.WorldToScreen(Vec3(0, 0, 1)), up = camera.WorldToScreen(Vec3(0, 1, 0));
    EXPECT_GT(right.x, Screen::Width() / 2.0f);
    EXPECT_GT(up.y, Screen::Height() / 2.0f);
    // The vertical field of view spans the screen's height at the given angle.
    Vec3 edge = camera.WorldToScreen(Vec3(0, 10.0f * std::tan(glm::radians(20.0f)), 0));
    EXPECT_NEAR(edge.y, float(Screen::Height()), 0.05f);
}

}  // namespace
}  // namespace ty::testing
