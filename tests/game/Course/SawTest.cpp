// The saw: a shove on every step of a contact, damage and coins once per cool-down.
#include "game/Course/Saw.h"

#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::Saw;

TEST(SawPush, FollowsTheEdgeAndTurnsSidewaysStraightAboveTheCentre) {
    struct Case {
        const char* where;
        Vec3 point;
        Vec3 expected;
    };
    const Vec3 centre(0, 1, 2);
    const Case cases[] = {
        // Straight above (d · up = 1): d × right.
        {"above", centre + Vec3(0, 0.7f, 0), Vec3(0, 0.25f, -0.5f)},
        // Nearly above but inside the 0.99 cone still counts as above.
        {"nearly above", centre + Vec3(0, 1.0f, 0.1f), Vec3(0, 0.25f + 0.0995037f, 0.5f - 0.995037f)},
        // Beside the centre: d × up.
        {"right side", centre + Vec3(0, 0, 0.7f), Vec3(-1, 0.25f, 0.5f)},
        {"below", centre + Vec3(0, -0.7f, 0), Vec3(0, 0.25f, 0.5f)},
        // The x offset never counts: the blade lies in the course plane.
        {"off the plane", centre + Vec3(3, 0, 0.7f), Vec3(-1, 0.25f, 0.5f)},
        // A point at the centre gives no edge direction at all, only the lift and the forward part.
        {"at the centre", centre, Vec3(0, 0.25f, 0.5f)},
    };
    for (const Case& c : cases) {
        const Vec3 push = Saw::PushDirection(c.point, centre);
        EXPECT_NEAR(push.x, c.expected.x, 1e-4f) << c.where;
        EXPECT_NEAR(push.y, c.expected.y, 1e-4f) << c.where;
        EXPECT_NEAR(push.z, c.expected.z, 1e-4f) << c.where;
    }
}

class SawTest : public ObstacleTest {
  protected:
    // A ball resting on the blade straight above its centre, kept still so the contact lasts, and free
    // hips whose velocity sums every shove.
    Saw& PressedSaw() {
        MakeCoinPool(60);
        MakeFigure(Vec3(0, 50, 10));
        hipsSpeed->SetEnabled(false);
        hips->SetVelocity(Vec3(0, 0, 0));
        Saw& saw = MakeHazard<Saw>(Vec3(0, 0, 0), Vec3(1, 1, 1), false, "saw", [](Saw& s) {
            s.minHipsVelocity = 0.0f;
            s.hitForce = 2.0f;
        });
        ball = &ty::SceneObject::Create("ball");
        ball->SetLayer(content::CourseLayer::Ragdoll);
        ball->GetTransform().SetPosition(Vec3(0, 0.69f, 0));
        ball->Add<ty::SphereCollider>().SetRadius(0.2f);
        ballBody = &ball->Add<ty::RigidBody>();
        ballBody->SetSleepThresholds(0.0f, 0.0f);
        ball->Add<HoldVelocity>();
        return saw;
    }
    ty::SceneObject* ball = nullptr;
    ty::RigidBody* ballBody = nullptr;
};

TEST_F(SawTest, ShovesOnEveryStepWhileHitsComeOncePerCoolDown) {
    Saw& saw = PressedSaw();
    RunPhysicsSteps(2);  // the contact begins
    const Vec3 before = hips->Velocity();
    const int steps = 50;
    Vec3 last = before;
    int shoves = 0;
    for (int i = 0; i < steps; ++i) {
        RunPhysicsSteps(1);
        const Vec3 now = hips->Velocity();
        shoves += glm::length(now - last) > 1e-4f ? 1 : 0;
        last = now;
    }
    EXPECT_EQ(shoves, steps);
    // Every shove is the same and points along d × right plus the lift and forward parts: the ball sits
    // straight above the blade's centre.
    const Vec3 perStep = (last - before) / float(steps);
    const Vec3 direction = glm::normalize(perStep);
    const Vec3 expected = glm::normalize(Vec3(0, 0.25f, -0.5f));
    EXPECT_NEAR(direction.x, expected.x, 1e-3f);
    EXPECT_NEAR(direction.y, expected.y, 1e-3f);
    EXPECT_NEAR(direction.z, expected.z, 1e-3f);
    // One second of contact: about five counted hits, each one health and one coin.
    const float lost = 100.0f - ragdoll->currentHealth;
    EXPECT_GE(lost, 4.0f);
    EXPECT_LE(lost, 6.0f);
    EXPECT_EQ(ActiveCoins(), int(lost));
    EXPECT_FLOAT_EQ(saw.damage, 1.0f);
}

}  // namespace
}  // namespace obstacle_testing
