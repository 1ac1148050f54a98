// A press on any visible part of a hazard picks the whole hazard up: the press reaches the placement
// controller through the engine's press routing, as the player's finger would.
#include <gtest/gtest.h>

#include <vector>

#include "content/HazardTemplates.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/Course/DragObstacleHelper.h"
#include "game/Course/ObstaclePlacement.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::DragObstacleHelper;
using KestroGames::Tumbleyard::ObstaclePlacement;

// Notes each hazard it is asked to move and does not call the base, so a press leaves the hazard
// in place for the next part's press.
class NotingPlacement : public ObstaclePlacement {
  public:
    std::vector<Obstacle*> moved;
    void MoveSelectedObstacle(Obstacle* obstacle) override { moved.push_back(obstacle); }
};

class TrackHazardPressTest : public ObstacleTest {};

// Lists the object and everything below it, parents before children.
void CollectTree(ty::SceneObject& root, std::vector<ty::SceneObject*>& out) {
    out.push_back(&root);
    for (ty::Transform* child : root.GetTransform().Children())
        CollectTree(child->GetObject(), out);
}

TEST_F(TrackHazardPressTest, APressOnEveryVisiblePartOfTheSteeringAndSpikeKindsReachesTheHazard) {
    for (const char* kind : {"pincho", "arrowPlatform", "arrowsCurve", "crushMachine"}) {
        SCOPED_TRACE(kind);
        // Each kind gets a new engine, so nothing left from the kind before can take a press.
        Restart();
        content::DefineCourseLayers();
        ty::SceneObject& cameraObject = ty::SceneObject::Create("camera");
        cameraObject.SetTag("MainCamera");
        // The camera stands twelve units from the hazard at the origin, on the negative x side,
        // with a quarter turn that brings it into view.
        cameraObject.GetTransform().SetPositionAndRotation(Vec3(-12, 1, 0),
                                                           ty::AngleAxis(90.0f, Vec3(0, 1, 0)));
        ty::Camera& camera = cameraObject.Add<ty::Camera>();
        auto& placement = ty::SceneObject::Create("editor").Add<NotingPlacement>();
        // The controller is reached through this static pointer, so it must be set before the
        // first press. It is cleared at the end of each kind because the next Restart removes the
        // object it points to.
        ObstaclePlacement::Instance = &placement;

        const ty::SceneObject* built = content::HazardTemplate(kind);
        ASSERT_NE(built, nullptr);
        ty::SceneObject& root = ty::Clone(*built, Vec3(0.0f), ty::IdentityRotation());
        Obstacle* hazard = root.Get<Obstacle>();
        ASSERT_NE(hazard, nullptr);
        hazard->SetConvex(false);
        RunFrames(2);

        std::vector<ty::SceneObject*> tree;
        CollectTree(root, tree);
        int parts = 0;
        for (ty::SceneObject* o : tree) {
            // A collider off the root is a handle only with the helper on it.
            if (o != &root && o->Get<ty::Collider>()) {
                EXPECT_NE(o->Get<DragObstacleHelper>(), nullptr) << o->Name();
            }
            const ty::MeshRenderer* look = o->Get<ty::MeshRenderer>();
            if (!look || !look->GetMesh())
                continue;
            // Aims at the middle of the mesh's own bounds, since an object's origin can lie away
            // from the part that is seen.
            const ty::Bounds b = look->GetMesh()->ComputeBounds();
            const Vec3 centre = o->GetTransform().PointToWorld(0.5f * (b.min + b.max));
            const size_t before = placement.moved.size();
            Input().PressAt(ty::Vec2(camera.WorldToScreen(centre)));
            RunFrames(1);
            Input().Release();
            RunFrames(1);
            ++parts;
            // Exactly one more call is wanted: none means the press was lost, and two would mean
            // it was handled twice.
            ASSERT_EQ(placement.moved.size(), before + 1) << "a press on " << o->Name() << " was lost";
            EXPECT_EQ(placement.moved.back(), hazard) << o->Name();
        }
        // Keeps the loop from passing on a hazard with few or no meshes, where hardly anything
        // would be pressed.
        EXPECT_GT(parts, 2);
        ObstaclePlacement::Instance = nullptr;
    }
}

}  // namespace
}  // namespace obstacle_testing
