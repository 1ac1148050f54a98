/*
 * Drops a pinned figure onto a catch plane and checks when the plane follows, shows, stops and
 * hides. Build wires up the camera rig with the lowest hazard's height, the figure and the plane,
 * and the tests then step time and watch mesh and position. A hidden plane keeps its offset below
 * the hips; once they fall under the hazard height it shows and stands still, and the landing
 * leads to a reset that sends it back to following. Tests call Build first, as the pointers start
 * null.
 */
#include "content/Humanoid.h"
#include "engine/core/Time.h"
#include "game/Course/FollowBottomPlane.h"
#include "game/Course/RagdollFixture.h"
#include "game/Economy/MapDragController.h"

namespace ty::testing {
namespace {

class FollowBottomPlaneTest : public RagdollTest {
  protected:
    static constexpr float kLowestHazard = -2.0f;
    static constexpr float kOffset = 3.0f;

    void Build() {
        SceneObject& cameraRig = SceneObject::Create("course camera");
        cameraRig.SetActive(false);
        camera_ = &cameraRig.Add<MapDragController>();
        cameraRig.SetActive(true);
        camera_->minYposition = kLowestHazard;

        // The figure hangs pinned in the air at its start: nothing below it but the plane.
        FigureSetup setup;
        setup.waitTime = 2.0f;
        Figure(setup);

        SceneObject& planeObject = SceneObject::Create("bottom plane");
        // The plane stays inactive until its collider, mesh, target and mask are set, so its
        // component does not start with half of them missing.
        planeObject.SetActive(false);
        planeObject.Add<BoxCollider>().SetSize(Vec3(20, 0.2f, 20));
        mesh_ = &SceneObject::Create("plane mesh", &planeObject.GetTransform());
        plane_ = &planeObject.Add<FollowBottomPlane>();
        plane_->visibleMesh = mesh_;
        plane_->target = &Hips().GetTransform();
        plane_->ragdoll = ragdoll_;
        plane_->spawnOffset = kOffset;
        plane_->mapDragController = camera_;
        plane_->layerMask = 1u << content::RagdollLayer();
        planeObject.SetActive(true);
    }
    Vec3 PlanePosition() { return plane_->GetTransform().Position(); }

    MapDragController* camera_ = nullptr;
    FollowBottomPlane* plane_ = nullptr;
    SceneObject* mesh_ = nullptr;
};

TEST_F(FollowBottomPlaneTest, ShowsBelowTheLowestHazardCatchesTheFigureAndHidesAfterItsReset) {
    Build();
    RunPhysicsSteps(3);
    EXPECT_EQ(FollowBottomPlane::Instance.Get(), plane_);
    EXPECT_FALSE(mesh_->IsActive());
    EXPECT_NEAR(glm::length(PlanePosition() - (HipsPosition() - Vec3(0, kOffset, 0))), 0.0f, 0.05f);

    ragdoll_->PushForward(0.0f);  // drop
    // -1 means not seen yet; each time is taken once, on the first frame that shows the event.
    float shownAt = -1.0f, resetAskedAt = -1.0f;
    float stoppedY = 0.0f;
    for (int frame = 0; frame < 60 * 6 && resets_ == 0; ++frame) {
        RunFrames(1);
        if (shownAt < 0.0f && mesh_->IsActive()) {
            shownAt = Time::Now();
            stoppedY = PlanePosition().y;
            EXPECT_LT(HipsPosition().y, kLowestHazard);
        }
        if (mesh_->IsActive()) {
            EXPECT_FLOAT_EQ(PlanePosition().y, stoppedY) << "a shown plane stays put";
        } else if (shownAt < 0.0f) {
            // The hips are sampled once a frame and may have dropped a little past the limit, down
            // to -2.5, before the mesh must show.
            EXPECT_GE(HipsPosition().y, kLowestHazard - 0.5f);
        }
        if (resetAskedAt < 0.0f && ragdoll_->isResetting) {
            resetAskedAt = Time::Now();
            // Landed: the figure lies on the plane.
            EXPECT_LT(HipsPosition().y - stoppedY, 1.2f);
        }
    }
    ASSERT_GT(shownAt, 0.0f);
    ASSERT_GT(resetAskedAt, shownAt);
    // The rest checks (each second) could not have asked before the one after the landing had seen it still.
    EXPECT_LT(resetAskedAt, 2.0f);
    // The loop also ends after 360 frames, so a figure that was never reset is caught here.
    ASSERT_EQ(resets_, 1);
    EXPECT_TRUE(ragdoll_->HipsAtStartPosition());

    RunFrames(1);
    EXPECT_FALSE(mesh_->IsActive());
    EXPECT_TRUE(plane_->follow);
    EXPECT_NEAR(glm::length(PlanePosition() - (HipsPosition() - Vec3(0, kOffset, 0))), 0.0f, 0.05f);
}

TEST_F(FollowBottomPlaneTest, ActivateShowsAndStopsOrHidesParksAndFollows) {
    Build();
    RunFrames(1);
    plane_->Activate(true);
    EXPECT_TRUE(mesh_->IsActive());
    EXPECT_FALSE(plane_->follow);
    plane_->Activate(false);
    EXPECT_FALSE(mesh_->IsActive());
    EXPECT_TRUE(plane_->follow);
    EXPECT_EQ(PlanePosition(), Vec3(0, -100, 0));
}

TEST_F(FollowBottomPlaneTest, PartsOutsideTheMaskDoNotAskForAReset) {
    Build();
    // Cleared after activation, so the plane has to consult the mask at contact.
    plane_->layerMask = 0;
    RunPhysicsSteps(3);
    ragdoll_->checkIntervall = 100.0f;  // only the plane could ask
    ragdoll_->PushForward(0.0f);
    RunSeconds(2.0);
    // The plane did show, so the missing reset is not down to a fall that never got this far.
    EXPECT_TRUE(mesh_->IsActive());
    EXPECT_FALSE(ragdoll_->isResetting);
}

}  // namespace
}  // namespace ty::testing
