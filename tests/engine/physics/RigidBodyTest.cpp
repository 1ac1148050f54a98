#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

using RigidBodyTest = PhysicsTest;

TEST_F(RigidBodyTest, BoxDroppedOnGroundComesToRestOnItsSurface) {
    Ground();
    SceneObject& box = DynamicBox("box", Vec3(0, 3, 0));
    RunSeconds(3.0);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box.Get<RigidBody>()->Velocity()), 0.05f);
}

TEST_F(RigidBodyTest, FallsFreelyUnderGravityForExactlyTheStepLength) {
    SceneObject& ball = DynamicSphere("ball", Vec3(0, 100, 0));
    RunPhysicsSteps(50);  // 1 s at 0.02 s
    // Semi-implicit Euler: v = g t, y drops by g dt^2 n(n+1)/2.
    EXPECT_NEAR(ball.Get<RigidBody>()->Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 100.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
}

}  // namespace
}  // namespace ty::testing
