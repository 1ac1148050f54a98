#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/press/PressArea.h"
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
    GetEngine().GetSystem<PressRouter>()->SetPressableLayers(Layers::kAll & ~(1u << 5));
    RunFrames(1);
    Input().PressAt(Vec2(Screen::Width() / 2.0f, Screen::Height() / 2.0f));
    RunFrames(1);
    EXPECT_EQ(wallCount.presses, 0);
    EXPECT_EQ(backCount.presses, 1);
}

// A see-through wall between the camera and the scene (the course's side walls) is on a layer the router
// passes over; a press then lands on what stands behind it, and only layers the mask leaves out are skipped.
TEST_F(PressTest, ColliderOnALayerThatIsNotPressableLetsThePressThrough) {
    const int wallLayer = 12, otherLayer = 9;
    struct Case {
        const char* name;
        uint32_t pressable;
        int wallOn;
        bool wallHears;
    };
    const Case cases[] = {
        {"every layer pressable: the wall in front takes it", Layers::kAll, wallLayer, true},
        {"walls passed over", ~(1u << wallLayer), wallLayer, false},
        {"another layer left out, the wall still takes it", ~(1u << otherLayer), wallLayer, true},
        {"the wall moved to a pressable layer takes it again", ~(1u << wallLayer), 0, true},
    };
    CourseCamera();
    SceneObject& wall = StaticBox("wall", Vec3(-2, 0, 0), Vec3(0.2f, 10, 10));
    SceneObject& box = StaticBox("box", Vec3(0, 0, 0), Vec3(1));
    auto& wallCount = wall.Add<PressCounter>();
    auto& boxCount = box.Add<PressCounter>();
    PressRouter* router = GetEngine().GetSystem<PressRouter>();
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->PressableLayers(), Layers::kAll) << "every layer is pressable unless told otherwise";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        router->SetPressableLayers(c.pressable);
        wall.SetLayer(c.wallOn);
        wallCount.presses = boxCount.presses = 0;
        RunFrames(1);
        Input().PressAt(Vec2(Screen::Width() / 2.0f, Screen::Height() / 2.0f));
        RunFrames(1);
        Input().Release();
        RunFrames(1);
        EXPECT_EQ(wallCount.presses, c.wallHears ? 1 : 0);
        EXPECT_EQ(boxCount.presses, c.wallHears ? 0 : 1);
    }
}

// A press area is a box in its object's frame: moved, turned and scaled with it, entered from outside at
// the near face, from inside at once, and never behind the ray's origin.
TEST_F(PressTest, APressAreaIsABoxInItsObjectsFrame) {
    struct Case {
        const char* name;
        Vec3 position, euler, scale, center;
        Vec3 from, along;
        std::optional<float> distance;
    };
    const Vec3 x(1, 0, 0), one(1), none(0);
    const Case cases[] = {
        {"straight on", none, none, one, none, {-10, 0, 0}, x, 9.5f},
        {"moved", {0, 0, 3}, none, one, none, {-10, 0, 3}, x, 9.5f},
        {"moved away from the ray", {0, 0, 3}, none, one, none, {-10, 0, 0}, x, std::nullopt},
        {"its centre off the object", none, none, one, {0, 2, 0}, {-10, 2, 0}, x, 9.5f},
        {"scaled up to reach the ray", none, none, Vec3(2), none, {-10, 0.9f, 0}, x, 9.0f},
        {"too small for the same ray", none, none, one, none, {-10, 0.9f, 0}, x, std::nullopt},
        {"turned onto its edge", none, {45, 0, 0}, one, none, {-10, 0.65f, 0}, x, 9.5f},
        {"turned along the ray", none, {0, 90, 0}, {1, 1, 4}, none, {-10, 0, 0}, x, 8.0f},
        {"from inside", none, none, one, none, {0.2f, 0.1f, 0}, x, 0.0f},
        {"behind the origin", none, none, one, none, {10, 0, 0}, x, std::nullopt},
        {"slanted ray",
         none,
         none,
         one,
         none,
         {-10, -10, 0},
         glm::normalize(Vec3(1, 1, 0)),
         std::sqrt(2.0f) * 9.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = SceneObject::Create("area");
        o.GetTransform().SetPosition(c.position);
        o.GetTransform().SetEuler(c.euler);
        o.GetTransform().SetLocalScale(c.scale);
        const PressArea& area = o.Add<PressArea>(Vec3(1), c.center);
        const std::optional<float> d = area.RayDistance(Ray{c.from, c.along});
        ASSERT_EQ(d.has_value(), c.distance.has_value());
        if (d) {
            EXPECT_NEAR(*d, *c.distance, 1e-4f);
        }
        Destroy(o);
        RunFrames(1);
    }
}

// Areas fill in where no collider is: the nearer of an area and a collider takes the press, an area that
// is off, inactive or on a layer that is not pressable takes none.
TEST_F(PressTest, APressAreaTakesThePressWhenItIsNearerThanAnyCollider) {
    const int wallLayer = 12;
    struct Case {
        const char* name;
        float areaX;  // the box stands at x = 0; the camera at x = -10
        bool areaOn, areaActive, areaPressable, box;
        const char* hears;
    };
    const Case cases[] = {
        {"an area alone", 0.0f, true, true, true, false, "area"},
        {"an area in front of a box", -2.0f, true, true, true, true, "area"},
        {"an area behind a box", 2.0f, true, true, true, true, "box"},
        {"an area switched off", -2.0f, false, true, true, true, "box"},
        {"an area on an inactive object", 0.0f, true, false, true, false, "nobody"},
        {"an area on a layer that is not pressable", -2.0f, true, true, false, true, "box"},
    };
    CourseCamera();
    GetEngine().GetSystem<PressRouter>()->SetPressableLayers(~(1u << wallLayer));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& areaObject = SceneObject::Create("area");
        areaObject.GetTransform().SetPosition(Vec3(c.areaX, 0, 0));
        areaObject.SetLayer(c.areaPressable ? 0 : wallLayer);
        auto& area = areaObject.Add<PressArea>(Vec3(0.5f), Vec3(0.0f));
        area.SetEnabled(c.areaOn);
        auto& areaCount = areaObject.Add<PressCounter>();
        SceneObject* box = c.box ? &StaticBox("box", Vec3(0), Vec3(1)) : nullptr;
        PressCounter* boxCount = box ? &box->Add<PressCounter>() : nullptr;
        areaObject.SetActive(c.areaActive);
        RunFrames(1);
        Input().PressAt(Vec2(Screen::Width() / 2.0f, Screen::Height() / 2.0f));
        RunFrames(1);
        Input().Release();
        RunFrames(1);
        const std::string heard = areaCount.presses == 1               ? "area"
                                  : boxCount && boxCount->presses == 1 ? "box"
                                                                       : "nobody";
        EXPECT_EQ(heard, c.hears);
        EXPECT_LE(areaCount.presses + (boxCount ? boxCount->presses : 0), 1);
        Destroy(areaObject);
        if (box)
            Destroy(*box);
        RunFrames(1);
    }
}

// A press on the interface is the interface's: where the interface check says the point is covered,
// nothing behind it hears of the press, neither a collider nor an area; elsewhere, or with no interface
// joined to the router at all, the press goes on into the world.
TEST_F(PressTest, APressWhereTheInterfaceCoversThePointReachesNothingBehindIt) {
    struct Case {
        const char* name;
        bool joined;
        bool covered;
        bool worldHears;
    };
    const Case cases[] = {
        {"no interface joined", false, true, true},
        {"the interface covers the point", true, true, false},
        {"the interface lies elsewhere", true, false, true},
    };
    Camera& camera = CourseCamera();
    SceneObject& box = StaticBox("box", Vec3(0, 0, -2), Vec3(1));
    auto& boxCount = box.Add<PressCounter>();
    SceneObject& areaObject = SceneObject::Create("area");
    areaObject.GetTransform().SetPosition(Vec3(0, 0, 2));
    areaObject.Add<PressArea>(Vec3(1), Vec3(0));
    auto& areaCount = areaObject.Add<PressCounter>();
    PressRouter& router = *GetEngine().GetSystem<PressRouter>();
    RunFrames(1);
    const Vec2 onBox(camera.WorldToScreen(box.GetTransform().Position()));
    const Vec2 onArea(camera.WorldToScreen(areaObject.GetTransform().Position()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vec2> asked;
        const bool covered = c.covered;
        if (c.joined) {
            router.SetInterfaceCheck([&asked, covered](Vec2 point) {
                asked.push_back(point);
                return covered;
            });
        } else {
            router.SetInterfaceCheck({});
        }
        boxCount.presses = areaCount.presses = 0;
        for (Vec2 point : {onBox, onArea}) {
            Input().PressAt(point);
            RunFrames(1);
            Input().Release();
            RunFrames(1);
        }
        EXPECT_EQ(boxCount.presses, c.worldHears ? 1 : 0);
        EXPECT_EQ(areaCount.presses, c.worldHears ? 1 : 0);
        if (c.joined) {
            EXPECT_EQ(asked, (std::vector<Vec2>{onBox, onArea})) << "asked once a press, where it went down";
        }
    }
    router.SetInterfaceCheck({});
}

// The router keeps the areas it can press in a list: an area is in it exactly while it is on, whatever
// switches it (its own flag, its object, a parent, a destroy), and a template's area never is.
TEST_F(PressTest, PressAreasAreListedExactlyWhileTheyAreOn) {
    PressRouter& router = *GetEngine().GetSystem<PressRouter>();
    const auto listed = [&router](const PressArea& area) {
        return std::count(router.Areas().begin(), router.Areas().end(), &area);
    };
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& a = SceneObject::Create("a", &parent.GetTransform());
    PressArea& first = a.Add<PressArea>();
    PressArea& second = SceneObject::Create("b").Add<PressArea>();
    SceneObject& shape = SceneObject::CreateTemplate("template");
    PressArea& kept = shape.Add<PressArea>();
    struct Step {
        const char* what;
        std::function<void()> act;
        long first, second;
    };
    const Step steps[] = {
        {"both made", [] {}, 1, 1},
        {"the first switched off", [&] { first.SetEnabled(false); }, 0, 1},
        {"and on again", [&] { first.SetEnabled(true); }, 1, 1},
        {"its object hidden", [&] { a.SetActive(false); }, 0, 1},
        {"shown again", [&] { a.SetActive(true); }, 1, 1},
        {"its parent hidden", [&] { parent.SetActive(false); }, 0, 1},
        {"the parent shown", [&] { parent.SetActive(true); }, 1, 1},
        {"the second destroyed", [&] { Destroy(second.GetObject()); }, 1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        RunFrames(1);
        EXPECT_EQ(listed(first), step.first);
        if (step.second > 0) {
            EXPECT_EQ(listed(second), step.second);
        } else {
            EXPECT_EQ(router.Areas().size(), 1u) << "only the first is left";
        }
        EXPECT_EQ(listed(kept), 0) << "a template never runs";
    }
    SceneObject& copy = Clone(shape);
    RunFrames(1);
    EXPECT_EQ(listed(*copy.Get<PressArea>()), 1) << "a live copy of the template is on";
}

// A scene that narrows the pressable layers (the course leaves out its walls and coins) owns the narrowing:
// the next scene starts with every layer the router was made with.
TEST_F(PressTest, NarrowedPressableLayersEndWithTheSceneThatNarrowedThem) {
    PressRouter& router = *GetEngine().GetSystem<PressRouter>();
    const uint32_t narrowed = Layers::kAll & ~(1u << 12);
    LoadScene([&router, narrowed] { router.SetPressableLayers(narrowed); }, "narrowing");
    RunFrames(1);
    EXPECT_EQ(router.PressableLayers(), narrowed);
    LoadScene([] {}, "plain");
    RunFrames(1);
    EXPECT_EQ(router.PressableLayers(), Layers::kAll);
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
