// Press walls: every press moves in step with the game clock, whenever it was placed.
#include "game/Course/PressWall.h"

#include "game/Course/ObstaclePartRelay.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::ObstaclePartRelay;
using KestroGames::Tumbleyard::PressWall;

class PressWallTest : public ObstacleTest {
  protected:
    PressWall& MakePress(Vec3 at, PressWall::Movement movement) {
        ty::SceneObject& root = ty::SceneObject::Create("press");
        root.SetActive(false);
        root.SetLayer(content::CourseLayer::Obstacle);
        root.GetTransform().SetPosition(at);
        PressWall& press = root.Add<PressWall>();
        for (int side = -1; side <= 1; side += 2) {
            ty::SceneObject& plate = ty::SceneObject::Create(side < 0 ? "left" : "right");
            plate.SetLayer(content::CourseLayer::Obstacle);
            plate.GetTransform().SetParent(&root.GetTransform(), false);
            plate.GetTransform().SetLocalPosition(Vec3(0, 0, 0.9f * float(side)));
            plate.Add<ty::BoxCollider>().SetSize(Vec3(0.8f, 1.6f, 0.2f));
            auto& body = plate.Add<ty::RigidBody>();
            body.SetKinematic(true);
            body.SetUseGravity(false);
            plate.Add<ObstaclePartRelay>();
            (side < 0 ? press.leftWall : press.rightWall) = &body;
        }
        press.movement = movement;
        press.speed = 0.8f;
        press.distance = 0.12f;
        root.SetActive(true);
        return press;
    }
    static Vec3 Local(const ty::RigidBody& wall) { return wall.GetObject().GetTransform().LocalPosition(); }
};

TEST_F(PressWallTest, StandAtTheirStartsAtTimeZeroAndMoveInStepWheneverPlaced) {
    for (auto movement : {PressWall::Movement::leftRight, PressWall::Movement::upDown}) {
        SCOPED_TRACE(int(movement));
        const float begun = ty::Time::Now();
        PressWall& early = MakePress(Vec3(0, 0, 0), movement);
        if (begun == 0.0f) {
            // Game time 0: both walls where they were built.
            EXPECT_EQ(Local(*early.leftWall), Vec3(0, 0, -0.9f));
            EXPECT_EQ(Local(*early.rightWall), Vec3(0, 0, 0.9f));
        }
        RunSeconds(0.37);
        PressWall& late = MakePress(Vec3(0, 20, 0), movement);
        float travelled = 0.0f;
        for (int i = 0; i < 150; ++i) {
            RunPhysicsSteps(1);
            EXPECT_NEAR(glm::distance(Local(*early.leftWall), Local(*late.leftWall)), 0.0f, 1e-4f) << i;
            EXPECT_NEAR(glm::distance(Local(*early.rightWall), Local(*late.rightWall)), 0.0f, 1e-4f) << i;
            travelled = std::max(travelled, glm::distance(Local(*late.leftWall), Vec3(0, 0, -0.9f)));
            // The walls follow the clock: within one step's travel of where the game time puts them.
            const float s = late.Progress(ty::Time::Now());
            const Vec3 expected = Vec3(0, 0, -0.9f) + (late.LeftTarget() - Vec3(0, 0, -0.9f)) * s;
            EXPECT_NEAR(glm::distance(Local(*late.leftWall), expected), 0.0f, 0.013f) << i;
        }
        // Three seconds at 0.8 closings a second: the walls went all the way and back.
        EXPECT_GT(travelled, 0.7f);
        ty::Destroy(early.GetObject());
        ty::Destroy(late.GetObject());
        RunFrames(1);
    }
}

TEST_F(PressWallTest, AFigureCaughtBetweenThePlatesIsHitThroughTheirRelays) {
    MakeCoinPool();
    MakeFigure(Vec3(0, 0, 0), Vec3(0.3f), false);
    SetHipsSpeed(3.0f);
    MakePress(Vec3(0, 0, 0), PressWall::Movement::leftRight);
    RunSeconds(1.5);
    EXPECT_LT(ragdoll->currentHealth, 100.0f);
    EXPECT_GT(ActiveCoins(), 0);
}

}  // namespace
}  // namespace obstacle_testing
