/*
 * Checks how rigid bodies move and how they treat bad input: gravity, pushes, explosions, drag,
 * frozen axes, kinematic motion, colliders that change at run time, and sweeps of fast thin
 * bodies. Most expected values are worked out by hand from a physics step of 0.02 s, so a change
 * of step length or integration order shows up here. Tests with a table of cases mostly restart
 * the engine for each case; the sweep test keeps one world and gives each case its own lane. Some
 * tests go past the wrapper to the Bullet body, to cause a state the wrapper refuses or to check
 * the frame joints use.
 */
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <limits>

#include "engine/physics/BulletMemory.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

using RigidBodyTest = PhysicsTest;

TEST_F(RigidBodyTest, BoxDroppedOnGroundComesToRestOnItsSurface) {
    Ground();
    SceneObject& box = DynamicBox("box", Vec3(0, 3, 0));
    // The box's underside falls 2.5 units, which takes about 0.7 s, so the rest of the time is for
    // settling.
    RunSeconds(3.0);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box.Get<RigidBody>()->Velocity()), 0.05f);
}

// A pooled body (a coin copy) enters the world for the first time during play: its Bullet body and
// compound were made with the component, so joining asks Bullet for nothing, and the body still works.
TEST_F(RigidBodyTest, ABodyBuiltHiddenJoinsTheWorldWithoutNewBulletObjects) {
    SceneObject& coin = SceneObject::Create("coin");
    coin.SetActive(false);
    coin.GetTransform().SetPosition(Vec3(0, 10, 0));
    coin.Add<SphereCollider>();
    RigidBody& body = coin.Add<RigidBody>();
    // Lets a step pass while the coin is inactive, so that the activation below is its first entry
    // into the world.
    RunPhysicsSteps(1);
    // Read just before the activation, so the difference counts only what joining the world asks
    // for.
    const uint64_t requests = BulletMemory::Requests();
    coin.SetActive(true);
    EXPECT_EQ(BulletMemory::Requests() - requests, 0u);
    body.SetVelocity(Vec3(0, 0, 0));
    RunPhysicsSteps(10);
    EXPECT_LT(coin.GetTransform().Position().y, 10.0f) << "the prepared body falls like any other";
    EXPECT_LT(body.Velocity().y, 0.0f);
}

TEST_F(RigidBodyTest, FallsFreelyUnderGravityForExactlyTheStepLength) {
    SceneObject& ball = DynamicSphere("ball", Vec3(0, 100, 0));
    RunPhysicsSteps(50);  // 1 s at 0.02 s
    // Semi-implicit Euler: v = g t, y drops by g dt^2 n(n+1)/2.
    EXPECT_NEAR(ball.Get<RigidBody>()->Velocity().y, -9.81f, 1e-3f);
    // The sum gives a drop of 9.81 * 0.0004 * 1275, about 5.003. The textbook g t^2 / 2 gives
    // 4.905, well outside the tolerance, so the test pins the integration scheme too.
    EXPECT_NEAR(ball.GetTransform().Position().y, 100.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
}

TEST_F(RigidBodyTest, PushKindsChangeVelocityByTheirMeaningForMassTwo) {
    struct Case {
        ForceKind kind;
        float expected;  // velocity change along x after one step of 0.02 s, for a push of 10
    };
    // For a push of 10 on mass 2 these come to 0.1, 0.2, 5 and 10. Continuous and Impulse divide
    // by the mass, while Continuous and Acceleration are scaled by the step length; a mass of 1
    // would hide the first difference.
    const Case cases[] = {
        {ForceKind::Continuous, 10.0f / 2.0f * 0.02f},
        {ForceKind::Acceleration, 10.0f * 0.02f},
        {ForceKind::Impulse, 10.0f / 2.0f},
        {ForceKind::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Restart();
        SceneObject& ball = DynamicSphere("ball", Vec3(0), 0.5f, 2.0f);
        auto& body = *ball.Get<RigidBody>();
        // Without gravity, the push is the only thing that changes the velocity.
        body.SetUseGravity(false);
        RunPhysicsSteps(1);
        body.Push(Vec3(10, 0, 0), c.kind);
        RunPhysicsSteps(1);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
        // Continuous kinds last one step only.
        RunPhysicsSteps(1);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f);
    }
}

TEST_F(RigidBodyTest, ExplosionFallsOffLinearlyToZeroAtItsRadius) {
    struct Case {
        float distance;
        float expectedSpeed;  // impulse 100 * (1 - d / 4) on a body of mass 1
    };
    // At 0.5 the factor is 1 - 0.5 / 4 = 0.875, which gives 87.5. At 6 the formula would turn
    // negative and pull the ball in, so the expected 0 shows that the fall-off is cut at the
    // radius. The distance counts to the ball's centre, not to its surface.
    const Case cases[] = {{0.5f, 87.5f}, {1.0f, 75.0f}, {3.0f, 25.0f}, {4.0f, 0.0f}, {6.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Restart();
        SceneObject& ball = DynamicSphere("ball", Vec3(c.distance, 0, 0), 0.1f, 1.0f);
        auto& body = *ball.Get<RigidBody>();
        body.SetUseGravity(false);
        RunPhysicsSteps(1);
        body.Explode(100.0f, Vec3(0), 4.0f, 0.0f, ForceKind::Impulse);
        // Read without a step in between: an impulse changes the velocity at once.
        EXPECT_NEAR(glm::length(body.Velocity()), c.expectedSpeed, 1e-3f);
        if (c.expectedSpeed > 0.0f) {
            EXPECT_GT(body.Velocity().x, 0.0f);
        }
    }
}

// However large the force, one blast changes a body's velocity by at most the stated bound, in every kind.
TEST_F(RigidBodyTest, ExplosionVelocityChangeIsBounded) {
    struct Case {
        ForceKind kind;
        float force;
    };
    const Case cases[] = {
        {ForceKind::Continuous, 1e30f},
        {ForceKind::Acceleration, 1e12f},
        {ForceKind::Impulse, 1e9f},
        {ForceKind::VelocityChange, 3.4e38f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Restart();
        // The message count at the end of the loop is per case, so the log must start empty each
        // time.
        log_->Clear();
        SceneObject& ball = DynamicSphere("ball", Vec3(1, 0, 0), 0.1f, 2.0f);
        auto& body = *ball.Get<RigidBody>();
        body.SetUseGravity(false);
        RunPhysicsSteps(1);
        body.Explode(c.force, Vec3(0), 0.0f, 0.0f, c.kind);
        body.Explode(c.force, Vec3(0), 0.0f, 0.0f, c.kind);  // the second is cut as well, quietly
        // Needed for the continuous kinds, whose push takes effect only during a step.
        RunPhysicsSteps(1);
        // Each blast is cut on its own, so two of them add up to twice the bound.
        EXPECT_NEAR(body.Velocity().x, 2.0f * RigidBody::kMaxExplosionVelocityChange, 1e-2f);
        EXPECT_EQ(log_->Count("rigid body 'ball': an explosion would change its velocity"), 1);
    }
}

TEST_F(RigidBodyTest, ExplosionLiftTiltsThePushUpwards) {
    SceneObject& ball = DynamicSphere("ball", Vec3(2, 0, 0), 0.1f, 1.0f);
    auto& body = *ball.Get<RigidBody>();
    body.SetUseGravity(false);
    RunPhysicsSteps(1);
    body.Explode(10.0f, Vec3(0), 0.0f, 1.0f, ForceKind::VelocityChange);
    // From (0, -1, 0) towards (2, 0, 0); no radius means no fall-off.
    Vec3 v = body.Velocity();
    // The lift changes only the direction: the full 10 is kept, split as about 8.94 along x and
    // 4.47 along y.
    EXPECT_NEAR(glm::length(v), 10.0f, 1e-3f);
    EXPECT_NEAR(v.x / v.y, 2.0f, 1e-3f);
}

TEST_F(RigidBodyTest, BadValuesAreRefusedWithAMessageAndChangeNothing) {
    SceneObject& ball = DynamicSphere("ball", Vec3(0), 0.5f, 2.0f);
    auto& body = *ball.Get<RigidBody>();
    body.SetUseGravity(false);
    RunPhysicsSteps(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body.Push(Vec3(nan, 0, 0), ForceKind::Impulse);
    body.SetVelocity(Vec3(0, nan, 0));
    body.SetMass(-1.0f);
    RunPhysicsSteps(1);
    // An exact comparison works because nothing may have been applied at all, not even the finite
    // parts of the refused vectors.
    EXPECT_EQ(body.Velocity(), Vec3(0));
    EXPECT_EQ(body.Mass(), 2.0f);
    EXPECT_TRUE(log_->Contains("rigid body 'ball': push"));
    EXPECT_TRUE(log_->Contains("mass -1 must be positive"));
}

TEST_F(RigidBodyTest, NonFiniteBodyIsPutBackAtRestAndCountedWithoutPoisoningTheWorld) {
    Ground();
    SceneObject& bad = DynamicSphere("bad", Vec3(0, 2, 0));
    SceneObject& good = DynamicSphere("good", Vec3(3, 2, 0));
    RunPhysicsSteps(5);
    // The last good position, taken while both balls are still falling.
    Vec3 before = bad.GetTransform().Position();
    const float inf = std::numeric_limits<float>::infinity();
    // Set on the Bullet body directly, since the wrapper's SetVelocity refuses non-finite values
    // and would never let this state arise.
    bad.Get<RigidBody>()->BulletBody()->setLinearVelocity(btVector3(inf, 0, 0));
    RunPhysicsSteps(1);
    EXPECT_EQ(world_->NonFiniteCount(), 1u);
    EXPECT_EQ(Physics::NonFiniteCount(), 1u);
    EXPECT_TRUE(log_->Contains("rigid body 'bad': its pose or velocity stopped being finite"));
    // The body returns to its pose from before the bad step, with no velocity, so its fall starts
    // again from rest.
    EXPECT_EQ(bad.GetTransform().Position(), before);
    EXPECT_EQ(bad.Get<RigidBody>()->Velocity(), Vec3(0));
    // Both balls must still reach the ground: the repaired one takes part in the simulation again,
    // and its neighbour was not harmed.
    RunSeconds(2.0);
    EXPECT_NEAR(bad.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(good.GetTransform().Position().y, 0.5f, 0.02f);
    // Still one, so the repair held and the body was not caught again in later steps.
    EXPECT_EQ(world_->NonFiniteCount(), 1u);
}

TEST_F(RigidBodyTest, KinematicSwitchesAtRunTimeAndKinematicBodiesPushDynamicOnes) {
    SceneObject& paddle = DynamicBox("paddle", Vec3(0, 0, 0), Vec3(1, 1, 1), 5.0f);
    auto& body = *paddle.Get<RigidBody>();
    body.SetKinematic(true);
    // The gap to the paddle is 1.2 - 0.25 - 0.5 = 0.45, so at 0.1 a step the paddle reaches the
    // ball during the fifth move.
    SceneObject& ball = DynamicSphere("ball", Vec3(0, 0, 1.2f), 0.25f);
    ball.Get<RigidBody>()->SetUseGravity(false);
    RunPhysicsSteps(2);
    EXPECT_EQ(paddle.GetTransform().Position(), Vec3(0));  // no gravity on a kinematic body
    for (int i = 1; i <= 10; ++i) {
        // The target is absolute, not an offset: 0.1 further at each step of 0.02 s makes 5
        // units/s and ends at z = 1.
        body.MoveKinematic(Vec3(0, 0, 0.1f * float(i)), IdentityRotation());
        RunPhysicsSteps(1);
    }
    EXPECT_GT(ball.Get<RigidBody>()->Velocity().z, 1.0f);  // swept along at 5 units/s
    EXPECT_NEAR(paddle.GetTransform().Position().z, 1.0f, 1e-5f);

    body.SetKinematic(false);
    RunSeconds(0.5);
    EXPECT_LT(paddle.GetTransform().Position().y, -0.5f);  // now it falls
}

TEST_F(RigidBodyTest, FrozenAxesStayPut) {
    SceneObject& ball = DynamicSphere("ball", Vec3(0, 5, 0));
    auto& body = *ball.Get<RigidBody>();
    // Gravity stays on, so only the frozen y axis keeps the ball up, and only the frozen rotation
    // stops a spin that would otherwise turn it by about 3 radians in the second.
    body.SetConstraints(Freeze::PositionY | Freeze::Rotation);
    body.SetVelocity(Vec3(1, 0, 0));
    body.SetAngularVelocity(Vec3(0, 0, 3));
    RunSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 5.0f, 1e-5f);
    // x is left free: at 1 unit/s the ball should cover about one unit.
    EXPECT_GT(ball.GetTransform().Position().x, 0.9f);
    EXPECT_NEAR(AngleBetween(ball.GetTransform().Rotation(), IdentityRotation()), 0.0f, 1e-3f);
}

TEST_F(RigidBodyTest, DragDividesVelocityByOnePlusDragTimesStepEachStep) {
    SceneObject& ball = DynamicSphere("ball", Vec3(0));
    auto& body = *ball.Get<RigidBody>();
    body.SetUseGravity(false);
    body.SetDrag(2.0f);
    body.SetVelocity(Vec3(10, 0, 0));
    RunPhysicsSteps(10);
    // Each step divides by 1.04, so ten steps bring 10 down to about 6.76.
    EXPECT_NEAR(body.Velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), 10.0f), 1e-3f);
}

TEST_F(RigidBodyTest, CentreOfMassSitsAtTheCollidersAndFramesForJointsFollowIt) {
    SceneObject& arm = SceneObject::Create("arm");
    arm.GetTransform().SetPosition(Vec3(1, 2, 3));
    auto& capsule = arm.Add<CapsuleCollider>();
    capsule.SetRadius(0.1f);
    capsule.SetHeight(1.0f);
    // The collider hangs half a unit below the object's origin, which puts the centre of mass at y
    // = 2 - 0.5 = 1.5.
    capsule.SetCenter(Vec3(0, -0.5f, 0));
    auto& body = arm.Add<RigidBody>();
    body.SetUseGravity(false);
    RunPhysicsSteps(1);
    EXPECT_NEAR(glm::length(body.CenterOfMass() - Vec3(1, 1.5f, 3)), 0.0f, 1e-5f);
    ASSERT_NE(body.BulletBody(), nullptr);
    // The object's origin (a shoulder) is half a metre above the Bullet body's frame.
    btTransform shoulder = body.FrameInBulletBody(Vec3(0), IdentityRotation());
    EXPECT_NEAR(shoulder.getOrigin().y(), 0.5f, 1e-6f);
}

TEST_F(RigidBodyTest, CollidersReparentedEnabledAndMovedAtRunTimeFollowTheirBody) {
    Ground();
    SceneObject& root = SceneObject::Create("root");
    root.GetTransform().SetPosition(Vec3(0, 3, 0));
    auto& body = root.Add<RigidBody>();
    body.SetKinematic(true);
    SceneObject& plate = StaticBox("plate", Vec3(5, 3, 0), Vec3(1, 0.2f, 1));
    RunPhysicsSteps(1);
    // With no body on itself or on a parent, the plate starts out static.
    EXPECT_EQ(plate.Get<BoxCollider>()->AttachedBody(), nullptr);

    plate.GetTransform().SetParent(&root.GetTransform());
    // One unit below the root puts the plate's centre at y = 2 and its top at 2.1, which the ray
    // from above must meet. The root has no collider of its own to block that ray.
    plate.GetTransform().SetLocalPosition(Vec3(0, -1, 0));
    RunPhysicsSteps(1);
    EXPECT_EQ(plate.Get<BoxCollider>()->AttachedBody(), &body);
    RayHit hit;
    ASSERT_TRUE(Physics::RayCast({Vec3(0, 10, 0), Vec3(0, -1, 0)}, hit));
    EXPECT_EQ(&hit.collider->GetObject(), &plate);
    EXPECT_NEAR(hit.point.y, 2.1f, 1e-3f);

    // Disabled, the plate is out of the world; enabled again and the body made dynamic, it falls with it.
    plate.Get<BoxCollider>()->SetEnabled(false);
    RunPhysicsSteps(1);
    ASSERT_TRUE(Physics::RayCast({Vec3(0, 10, 0), Vec3(0, -1, 0)}, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "ground");
    plate.Get<BoxCollider>()->SetEnabled(true);
    // From here gravity acts on the root, and the plate is the only collider that can stop it.
    body.SetKinematic(false);
    RunSeconds(2.0);
    // The plate lies on the ground at half its thickness of 0.2.
    EXPECT_NEAR(plate.GetTransform().Position().y, 0.1f, 0.03f);

    // Un-parented again, the plate is static and stays while the body is moved away.
    plate.GetTransform().SetParent(nullptr);
    root.GetTransform().SetPosition(Vec3(10, 3, 0));
    RunSeconds(0.5);
    EXPECT_EQ(plate.Get<BoxCollider>()->AttachedBody(), nullptr);
    EXPECT_NEAR(plate.GetTransform().Position().y, 0.1f, 0.03f);
}

TEST_F(RigidBodyTest, SameInputsGiveTheSameResult) {
    // Builds the whole scene anew and returns plain numbers, so the two runs share no objects.
    auto run = [this]() {
        Restart();
        Ground();
        std::vector<SceneObject*> boxes;
        // The sideways shifts repeat every three boxes in x and every two in z, so the stack is
        // uneven and the boxes strike each other in many contacts. The spacing of 1.1 leaves a gap
        // of 0.1 between unit boxes, so none overlap at the start.
        for (int i = 0; i < 10; ++i)
            boxes.push_back(
                &DynamicBox("box", Vec3(0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2))));
        RunSeconds(3.0);
        std::vector<float> out;
        for (SceneObject* b : boxes) {
            Vec3 p = b->GetTransform().Position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Compared without a tolerance: the thirty coordinates must match exactly.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace ty::testing

namespace ty::testing {
namespace {

using SweepTest = PhysicsTest;

// A thin plate fired flat-first at a thin wall, 0.2 m a step: it sweeps, and stops, only while its sweep
// threshold lies below what it moves in a step.
TEST_F(SweepTest, AFastThinBodySweepsOnlyAboveItsThreshold) {
    struct Case {
        bool continuous;
        float threshold;
        bool stopped;
    };
    const Case cases[] = {
        {true, 0.0f, true},   // the default: half of its thinnest half-extent
        {true, 0.05f, true},  // below the 0.2 m it moves
        {true, 0.5f, false},  // above it: the plain test misses the wall
        {false, 0.05f, false},
    };
    // The cases share one world, so each wall stands 10 units beyond the previous one. A plate
    // that gets through covers 2 units in ten steps and cannot reach the next lane in the time
    // left.
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        z += 10.0f;  // a lane of its own
        StaticBox("wall", Vec3(0, 0, z), Vec3(2, 2, 0.1f));
        // Starting 1.1 before the wall, the plate stands at -0.1 and then +0.1 from the wall's
        // centre. The two touch only within 0.05 + 0.02 = 0.07 of it, so without a sweep no step
        // ever sees them overlap.
        SceneObject& plate = DynamicBox("plate", Vec3(0, 0, z - 1.1f), Vec3(0.3f, 0.3f, 0.04f), 0.05f);
        auto& body = *plate.Get<RigidBody>();
        body.SetUseGravity(false);
        body.SetContinuousCollision(c.continuous);
        body.SetSweepThreshold(c.threshold);
        body.SetVelocity(Vec3(0, 0, 10));
        RunPhysicsSteps(10);
        // Still before the wall's centre means stopped; on a failure the printed offset shows how
        // far the plate got.
        EXPECT_EQ(plate.GetTransform().Position().z < z, c.stopped) << plate.GetTransform().Position().z - z;
    }
}

TEST_F(SweepTest, ANegativeOrNonFiniteThresholdIsRefusedAndKept) {
    SceneObject& plate = DynamicBox("plate", Vec3(0));
    auto& body = *plate.Get<RigidBody>();
    // A valid value other than the default, so that keeping the old value can be told from a
    // reset.
    body.SetSweepThreshold(0.1f);
    for (float bad : {-1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        body.SetSweepThreshold(bad);
    EXPECT_EQ(body.SweepThreshold(), 0.1f);
    // One message for each bad value: unlike the explosion warning, this one is not held back
    // after the first.
    EXPECT_EQ(log_->Count("sweep threshold"), 3);
}

}  // namespace
}  // namespace ty::testing
