// The arrow pad: an impulse along its arrows on every step inside, drawn towards the pad's height.
#include "game/Course/ArrowPlatform.h"

#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::ArrowPlatform;

class ArrowPlatformTest : public ObstacleTest {};

TEST_F(ArrowPlatformTest, ThrowsAlongItsArrowsAndTowardsThePadsHeight) {
    struct Case {
        const char* name;
        float limbHeight;  // above the pad's origin
        Vec3 direction;    // the configured direction
    };
    const Case cases[] = {
        {"above the pad: down onto it", 0.5f, Vec3(0, 0, 1)},
        {"below the pad: up to it", -0.4f, Vec3(0, 0, 1)},
        {"level with it: along the arrows only", 0.0f, Vec3(0, 0, 1)},
        {"the configured height is never used", 0.3f, Vec3(0, 7, -1)},
    };
    const float hitForce = 2.0f, padY = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        content::DefineCourseLayers();
        MakeCoinPool();
        MakeFigure(Vec3(0, padY + c.limbHeight, 0), Vec3(0.2f), false);
        hipsSpeed->SetEnabled(false);
        ArrowPlatform& pad =
            MakeHazard<ArrowPlatform>(Vec3(0, padY, 0), Vec3(2.0f), true, "pad", [&](ArrowPlatform& p) {
                p.hitForce = hitForce;
                p.forceDirection = c.direction;
            });
        RunPhysicsSteps(1);
        const Vec3 impulse = hitForce * Vec3(c.direction.x, -c.limbHeight, c.direction.z);
        EXPECT_NEAR(pad.forceDirection.y, -c.limbHeight, 1e-4f);
        EXPECT_NEAR(glm::distance(limbBody->Velocity(), impulse / limbBody->Mass()), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(hips->Velocity(), impulse / hips->Mass()), 0.0f, 1e-3f);
        // A throw, not a hit: no health lost and no coins.
        EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f);
        EXPECT_EQ(ActiveCoins(), 0);
    }
}

TEST_F(ArrowPlatformTest, PushesOnEveryStepALimbStaysInside) {
    MakeCoinPool();
    MakeFigure(Vec3(0, 0, 0), Vec3(0.2f), false);
    hipsSpeed->SetEnabled(false);
    MakeHazard<ArrowPlatform>(Vec3(0.0f), Vec3(4.0f), true, "pad",
                              [](ArrowPlatform& p) { p.hitForce = 1.0f; });
    // Level with the pad, the limb keeps its height and gains the same speed along z every step.
    for (int step = 1; step <= 5; ++step) {
        RunPhysicsSteps(1);
        EXPECT_NEAR(limbBody->Velocity().z, float(step) / limbBody->Mass(), 1e-3f) << "step " << step;
    }
}

}  // namespace
}  // namespace obstacle_testing
