// Every visible part of a hazard is a handle: a press on it, through the camera and the press router,
// asks the placement controller to move that hazard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/HazardTemplates.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/Course/ObstaclePlacement.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::ObstaclePlacement;

// Stands in for the real controller and just notes each request, so the test can tell both which
// hazard a press reached and how many times.
class NotingPlacement : public ObstaclePlacement {
  public:
    std::vector<KestroGames::Tumbleyard::Obstacle*> moved;
    void MoveSelectedObstacle(KestroGames::Tumbleyard::Obstacle* obstacle) override {
        moved.push_back(obstacle);
    }
};

class FieldHazardPressTest : public ObstacleTest {
  protected:
    void TearDown() override {
        // The static pointer refers to a component of this test's scene, so it is cleared before
        // the base class tears that down; otherwise it would be left dangling.
        ObstaclePlacement::Instance = nullptr;
        ObstacleTest::TearDown();
    }
};

// Walks the tree depth first, the object itself before its children, and takes those that have a
// mesh or line renderer. It does not look at whether they are active.
void CollectVisible(ty::SceneObject& o, std::vector<ty::SceneObject*>& out) {
    if (o.Get<ty::MeshRenderer>() || o.Get<ty::LineRenderer>())
        out.push_back(&o);
    for (ty::Transform* child : o.GetTransform().Children())
        CollectVisible(child->GetObject(), out);
}

TEST_F(FieldHazardPressTest, APressOnEveryVisiblePartOfTheFieldAndEffectHazardsMovesThatHazard) {
    // The course view: the camera at negative x looking along +x.
    ty::SceneObject& cameraObject = ty::SceneObject::Create("camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPositionAndRotation(Vec3(-12, 1, 0), ty::AngleAxis(90.0f, Vec3(0, 1, 0)));
    ty::Camera& camera = cameraObject.Add<ty::Camera>();
    ty::SceneObject& editor = ty::SceneObject::Create("editor");
    auto& placement = editor.Add<NotingPlacement>();
    ObstaclePlacement::Instance = &placement;

    for (const char* kind : {"electricShock", "flameThrower", "ventilator", "bomb"}) {
        SCOPED_TRACE(kind);
        const ty::SceneObject* built = content::HazardTemplate(kind);
        ASSERT_NE(built, nullptr);
        ty::SceneObject& hazard = ty::Clone(*built, Vec3(0.0f), ty::IdentityRotation());
        auto* obstacle = hazard.Get<KestroGames::Tumbleyard::Obstacle>();
        ASSERT_NE(obstacle, nullptr);
        obstacle->SetConvex(false);
        RunFrames(1);
        std::vector<ty::SceneObject*> parts;
        CollectVisible(hazard, parts);
        // Guards the loop below, which would pass without a single press if no parts were found.
        ASSERT_GE(parts.size(), 3u);
        for (ty::SceneObject* part : parts) {
            SCOPED_TRACE(part->Name());
            placement.moved.clear();
            // Aims at the part's origin, so that point must itself be covered by something that
            // takes the press. The list was cleared just before, so the count of one belongs to
            // this press alone.
            Input().PressAt(ty::Vec2(camera.WorldToScreen(part->GetTransform().Position())));
            RunFrames(1);
            Input().Release();
            RunFrames(1);
            ASSERT_EQ(placement.moved.size(), 1u) << "the press missed the hazard";
            EXPECT_EQ(placement.moved[0], obstacle);
        }
        // The kinds all stand at the origin, so the old hazard has to be gone before the next one
        // is pressed.
        ty::Destroy(hazard);
        RunFrames(1);
    }
}

}  // namespace
}  // namespace obstacle_testing
