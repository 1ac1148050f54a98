/*
 * Checks that a ball which has rolled and spun away goes back to its recorded start, unrotated and
 * at rest, when a level is prepared. The first prepare records the start and a later one restores
 * it, so the game manager must exist and a frame must run before the ball is disturbed.
 */
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/Template/GameManager.h"
#include "game/Template/ResetPositionOnPrepareLevel.h"
#include "support/EngineTest.h"

namespace {

class ResetPositionOnPrepareLevelTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::PhysicsWorld>(); }
};

TEST_F(ResetPositionOnPrepareLevelTest, PutsTheBodyBackAtItsFirstPositionAtRest) {
    ty::SceneObject& ball = ty::SceneObject::Create("ball");
    ball.GetTransform().SetPosition({0, 5, 2});
    ball.Add<ty::SphereCollider>().SetRadius(0.5f);
    ty::RigidBody& body = ball.Add<ty::RigidBody>();
    ResetPositionOnPrepareLevel& reset = ball.Add<ResetPositionOnPrepareLevel>();
    reset.rb = &body;
    GameManager& gm = ty::SceneObject::Create("game manager").Add<GameManager>();
    RunFrames(1);  // the start-up main menu prepares the level: the start is taken here
    EXPECT_EQ(reset.startPos, ty::Vec3(0, 5, 2));

    body.SetAngularVelocity({3, 0, 0});
    body.SetVelocity({0, 0, 4});
    // At 4 units per second along z, half a second carries the ball about 2 units, well past the
    // 0.5 that proves it left its start.
    RunSeconds(0.5);
    ASSERT_GT(glm::distance(ball.GetTransform().Position(), ty::Vec3(0, 5, 2)), 0.5f);
    gm.NextLevel();
    // No frame runs between NextLevel and these checks, so the reset has to happen inside that
    // call.
    EXPECT_EQ(ball.GetTransform().Position(), ty::Vec3(0, 5, 2));
    EXPECT_EQ(body.Velocity(), ty::Vec3(0.0f));
    EXPECT_EQ(body.AngularVelocity(), ty::Vec3(0.0f));
    EXPECT_LT(ty::AngleBetween(ball.GetTransform().Rotation(), ty::IdentityRotation()), 1e-3f);
}

}  // namespace
