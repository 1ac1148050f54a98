// Press walls: every press moves in step with the game clock, whenever it was placed.
#include "game/Course/PressWall.h"

#include <vector>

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
    // Plates built at z = -0.9 and +0.9, 0.8 closings a second, targets 0.12 from the middle: closed at
    // 1.25 s, open again at 2.5 s, half-way at 0.625 s and 1.875 s. Up-down presses lift the left plate to
    // (0, 0.12, 0) and lower the right one to (0, -0.12, 0) from the same starts.
    struct Sample {
        float time;
        Vec3 left, right;
    };
    struct Case {
        PressWall::Movement movement;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {PressWall::Movement::leftRight,
         {{0.625f, {0, 0, -0.51f}, {0, 0, 0.51f}},
          {1.25f, {0, 0, -0.12f}, {0, 0, 0.12f}},
          {1.875f, {0, 0, -0.51f}, {0, 0, 0.51f}},
          {2.5f, {0, 0, -0.9f}, {0, 0, 0.9f}}}},
        {PressWall::Movement::upDown,
         {{0.625f, {0, 0.06f, -0.45f}, {0, -0.06f, 0.45f}},
          {1.25f, {0, 0.12f, 0}, {0, -0.12f, 0}},
          {1.875f, {0, 0.06f, -0.45f}, {0, -0.06f, 0.45f}},
          {2.5f, {0, 0, -0.9f}, {0, 0, 0.9f}}}},
    };
    // One physics step per frame; a plate is within one step's travel (0.0125) of its place at the clock.
    const float frame = 0.02f;
    const float tolerance = 0.015f;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.movement));
        Restart();
        content::DefineCourseLayers();
        PressWall& early = MakePress(Vec3(0, 0, 0), c.movement);
        // The first step, at game time 0: both walls where they were built.
        RunFrames(1, frame);
        EXPECT_NEAR(glm::distance(Local(*early.leftWall), Vec3(0, 0, -0.9f)), 0.0f, tolerance);
        EXPECT_NEAR(glm::distance(Local(*early.rightWall), Vec3(0, 0, 0.9f)), 0.0f, tolerance);
        RunSeconds(0.37 - ty::Time::Now(), frame);
        PressWall& late = MakePress(Vec3(0, 20, 0), c.movement);
        for (const Sample& sample : c.samples) {
            SCOPED_TRACE(sample.time);
            RunSeconds(double(sample.time) - ty::Time::Now(), frame);
            for (const PressWall* press : {&early, &late}) {
                EXPECT_NEAR(glm::distance(Local(*press->leftWall), sample.left), 0.0f, tolerance);
                EXPECT_NEAR(glm::distance(Local(*press->rightWall), sample.right), 0.0f, tolerance);
            }
            // Placed 0.37 s apart, they still stand exactly alike.
            EXPECT_NEAR(glm::distance(Local(*early.leftWall), Local(*late.leftWall)), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::distance(Local(*early.rightWall), Local(*late.rightWall)), 0.0f, 1e-4f);
        }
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
