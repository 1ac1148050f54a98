// The placement-error flag: which contacts raise it, in and out of edit mode, and what clears it.
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

constexpr int Default = 0;

class ObstaclePlacementContactTest : public ObstacleTest {
  protected:
    void SetUp() override {
        ObstacleTest::SetUp();
        ground = &StaticBox("ground", content::CourseLayer::Ground, Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    }
    // A hazard held 2 units above the ground.
    RecordingHazard& Hazard(bool trigger = false,
                            const std::function<void(RecordingHazard&)>& configure = {}) {
        return MakeHazard<RecordingHazard>(Vec3(0, 2, 0), Vec3(1), trigger, "hazard", configure);
    }
    void Lower(Obstacle& hazard) { hazard.SetPosition(Vec3(0, 0.45f, 0)); }
    void Raise(Obstacle& hazard) { hazard.SetPosition(Vec3(0, 2, 0)); }

    ty::SceneObject* ground = nullptr;
};

TEST_F(ObstaclePlacementContactTest, OutOfEditModeTouchingTheGroundRaisesNothing) {
    RecordingHazard& hazard = Hazard();
    RunPhysicsSteps(2);
    Lower(hazard);
    for (int i = 0; i < 20; ++i) {
        RunPhysicsSteps(1);
        EXPECT_FALSE(hazard.error) << "step " << i;
    }
    EXPECT_EQ(hazard.Count("Collision ground"), 0);
}

TEST_F(ObstaclePlacementContactTest, WithCheckCollisionEnterOnlyTheBeginningRaisesItAndTheEndClearsIt) {
    RecordingHazard& hazard = Hazard(false, [](RecordingHazard& h) { h.checkCollisionEnter = true; });
    RunPhysicsSteps(2);
    Lower(hazard);
    RunPhysicsSteps(3);
    EXPECT_TRUE(hazard.error);
    EXPECT_EQ(hazard.Count("Collision ground"), 1);

    // Stays out of edit mode leave the flag alone: cleared by hand, it stays cleared while touching.
    hazard.error = false;
    RunPhysicsSteps(5);
    EXPECT_FALSE(hazard.error);
    EXPECT_EQ(hazard.Count("Collision ground"), 1);

    hazard.error = true;
    Raise(hazard);
    RunPhysicsSteps(3);
    EXPECT_FALSE(hazard.error);
    EXPECT_EQ(hazard.Count("CollisionExit"), 1);
}

TEST_F(ObstaclePlacementContactTest, ABeginningWithAnUnmaskedObjectRunsCollisionExitAndClears) {
    RecordingHazard& hazard = Hazard(false, [](RecordingHazard& h) { h.checkCollisionEnter = true; });
    StaticBox("post", Default, Vec3(0, 3.2f, 0), Vec3(1));
    RunPhysicsSteps(2);
    hazard.error = true;
    hazard.SetPosition(Vec3(0, 2.25f, 0));
    RunPhysicsSteps(3);
    EXPECT_FALSE(hazard.error);
    EXPECT_EQ(hazard.Count("CollisionExit"), 1);
    EXPECT_EQ(hazard.Count("Collision post"), 0);
}

TEST_F(ObstaclePlacementContactTest, InEditModeEveryStepOverwritesTheFlagWithTheLastContact) {
    RecordingHazard& hazard = Hazard();
    hazard.SetConvex(true);
    RunPhysicsSteps(2);
    EXPECT_FALSE(hazard.error);
    Lower(hazard);
    RunPhysicsSteps(3);
    EXPECT_TRUE(hazard.error);

    // An unmasked neighbour reported on the same step decides the flag too; alone it clears it.
    ground->SetLayer(Default);
    RunPhysicsSteps(3);
    EXPECT_FALSE(hazard.error);
}

TEST_F(ObstaclePlacementContactTest, ATriggerInEditModeRaisesItAndAMaskedExitClearsIt) {
    RecordingHazard& hazard = Hazard(/*trigger=*/true);
    hazard.SetConvex(true);
    RunPhysicsSteps(2);
    Lower(hazard);
    RunPhysicsSteps(3);
    EXPECT_TRUE(hazard.error);
    EXPECT_GE(hazard.Count("Trigger ground"), 1);

    // Placed again, the flag is left as it is while inside, and cleared when the ground leaves.
    hazard.SetConvex(false);
    hazard.error = true;
    RunPhysicsSteps(3);
    EXPECT_TRUE(hazard.error);
    const int triggersBefore = hazard.Count("Trigger ground");
    Raise(hazard);
    RunPhysicsSteps(3);
    EXPECT_FALSE(hazard.error);
    EXPECT_EQ(hazard.Count("Trigger ground"), triggersBefore + 1);
}

TEST_F(ObstaclePlacementContactTest, ATriggerInEditModeRaisesItInItsFirstOverlappingStep) {
    RecordingHazard& hazard = Hazard(/*trigger=*/true);
    hazard.SetConvex(true);
    RunPhysicsSteps(2);
    Lower(hazard);
    const ty::Collider& trigger = *hazard.GetObject().Get<ty::BoxCollider>();
    const ty::Collider& floor = *ground->Get<ty::BoxCollider>();
    ty::PhysicsWorld& world = *ty::PhysicsWorld::Current();
    int steps = 0;
    while (!world.Touching(trigger, floor) && steps++ < 10)
        RunPhysicsSteps(1);
    ASSERT_TRUE(world.Touching(trigger, floor));
    EXPECT_TRUE(hazard.error);
    EXPECT_EQ(hazard.Count("Trigger ground"), 1);
}

TEST_F(ObstaclePlacementContactTest, AnUnmaskedTriggerExitLeavesTheFlag) {
    RecordingHazard& hazard = Hazard(/*trigger=*/true);
    StaticBox("post", Default, Vec3(0, 2, 0), Vec3(0.5f));
    RunPhysicsSteps(3);
    hazard.error = true;
    hazard.SetPosition(Vec3(0, 2, 5));
    RunPhysicsSteps(3);
    EXPECT_TRUE(hazard.error);
}

TEST_F(ObstaclePlacementContactTest, TheFiguresTriggerExitReachesTheKind) {
    RecordingHazard& hazard = Hazard(/*trigger=*/true);
    MakeFigure(Vec3(0, 2, 0), Vec3(0.3f), /*limbFalls=*/false);
    RunPhysicsSteps(3);
    limb->GetTransform().SetPosition(Vec3(0, 2, 5));
    RunPhysicsSteps(3);
    EXPECT_EQ(hazard.Count("RagdollTriggerExit limb"), 1);
}

struct InsideOtherCase {
    bool canBeInsideOther;
    bool errorSeen;
};

class InsideOther : public ObstaclePlacementContactTest,
                    public ::testing::WithParamInterface<InsideOtherCase> {};

TEST_P(InsideOther, AHazardAllowedInsideOthersNeverRaisesTheFlag) {
    const InsideOtherCase& c = GetParam();
    // Every way of overlapping at once: the ground, a placed hazard, another hazard's trigger, a hazard
    // being placed; in edit mode and with contact beginnings checked.
    MakeHazard<RecordingHazard>(Vec3(0, 0.9f, 0.5f), Vec3(1), false, "placed");
    MakeHazard<RecordingHazard>(Vec3(0, 0.9f, -0.5f), Vec3(1), true, "field");
    MakeHazard<RecordingHazard>(Vec3(0.5f, 0.9f, 0), Vec3(1), false, "moving").SetConvex(true);
    // And one of its own sort. The course's layers keep those apart from hazards being placed; a scene that
    // lets them meet must still see no error.
    ty::Layers::SetCollide(content::CourseLayer::IgnoreRagdoll, content::CourseLayer::InverseIgnoreRagdoll,
                           true);
    StaticBox("fellow", content::CourseLayer::InverseIgnoreRagdoll, Vec3(-0.5f, 0.9f, 0), Vec3(1));
    RecordingHazard& hazard = Hazard(true, [&](RecordingHazard& h) {
        h.canBeInsideOther = c.canBeInsideOther;
        h.checkCollisionEnter = true;
    });
    hazard.GetObject().Add<ty::BoxCollider>().SetSize(Vec3(0.8f));  // a solid part as well as the trigger
    hazard.CollectParts();
    hazard.SetConvex(true);
    RunPhysicsSteps(2);
    hazard.SetPosition(Vec3(0, 0.45f, 0));
    bool seen = false;
    for (int i = 0; i < 25; ++i) {
        RunPhysicsSteps(1);
        seen = seen || hazard.error;
    }
    EXPECT_EQ(seen || hazard.errorSeen, c.errorSeen);
    EXPECT_GE(hazard.Count("Trigger fellow"), c.canBeInsideOther ? 1 : 0);
    hazard.SetError(true);
    EXPECT_EQ(hazard.error, !c.canBeInsideOther);
}

INSTANTIATE_TEST_SUITE_P(ObstaclePlacementContactTest, InsideOther,
                         ::testing::Values(InsideOtherCase{true, false}, InsideOtherCase{false, true}),
                         [](const ::testing::TestParamInfo<InsideOtherCase>& p) {
                             return std::string(p.param.canBeInsideOther ? "AllowedInsideOthers"
                                                                         : "NotAllowedInsideOthers");
                         });

TEST_F(ObstaclePlacementContactTest, AFigureResetClearsTheFlagThenRunsTheKindsReset) {
    RecordingHazard& hazard = Hazard();
    RunFrames(1);
    hazard.error = true;
    Ragdoll::OnRagdollReset.Raise();
    EXPECT_FALSE(hazard.error);
    ASSERT_EQ(hazard.calls.size(), 2u);
    EXPECT_EQ(hazard.calls[0], "CollisionExit");
    EXPECT_EQ(hazard.calls[1], "ResetRagdoll");

    // Disabled, it no longer listens.
    hazard.SetEnabled(false);
    hazard.error = true;
    Ragdoll::OnRagdollReset.Raise();
    EXPECT_TRUE(hazard.error);
    EXPECT_EQ(hazard.calls.size(), 2u);
    EXPECT_FALSE(Ragdoll::OnRagdollReset.HasHandlers());
}

}  // namespace
}  // namespace obstacle_testing
