// The saw: a shove along the blade's edge on every step of a contact, damage and coins once per cool-down.
#include "game/Course/Saw.h"

#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::Saw;

void ExpectNear(const Vec3& got, const Vec3& expected, float tolerance, const char* where) {
    EXPECT_NEAR(got.x, expected.x, tolerance) << where;
    EXPECT_NEAR(got.y, expected.y, tolerance) << where;
    EXPECT_NEAR(got.z, expected.z, tolerance) << where;
}

TEST(SawPush, RunsAlongTheEdgeInsideTheCoursePlane) {
    struct Case {
        const char* where;
        Vec3 point;
        Vec3 edge;  // d × the spin axis (+x)
    };
    const Vec3 centre(0, 1, 2);
    const Vec3 spin(1, 0, 0);
    const Case cases[] = {
        {"above", centre + Vec3(0, 0.7f, 0), Vec3(0, 0, -1)},
        {"right side", centre + Vec3(0, 0, 0.7f), Vec3(0, 1, 0)},
        {"below", centre + Vec3(0, -0.7f, 0), Vec3(0, 0, 1)},
        {"left side", centre + Vec3(0, 0, -0.7f), Vec3(0, -1, 0)},
        {"upper right", centre + Vec3(0, 0.5f, 0.5f), Vec3(0, 0.7071068f, -0.7071068f)},
        // The x offset never counts: the blade lies in the course plane.
        {"off the plane", centre + Vec3(3, 0, 0.7f), Vec3(0, 1, 0)},
        // A point at the centre gives no edge direction at all.
        {"at the centre", centre, Vec3(0.0f)},
    };
    for (const Case& c : cases) {
        const Vec3 edge = Saw::EdgeDirection(c.point, centre, spin);
        ExpectNear(edge, c.edge, 1e-4f, c.where);
        const Vec3 d = c.point - centre;
        EXPECT_NEAR(glm::dot(edge, Vec3(0, d.y, d.z)), 0.0f, 1e-4f) << c.where << ": a tangent, not a radius";
        // The whole shove adds only in-plane parts, so it never leaves the plane x = 0.
        const Vec3 push = Saw::PushDirection(c.point, centre, spin);
        EXPECT_NEAR(push.x, 0.0f, 1e-6f) << c.where;
        ExpectNear(push, c.edge + Vec3(0, 0.25f, 0.5f), 1e-4f, c.where);
    }
}

class SawTest : public ObstacleTest {
  protected:
    // A ball resting against the blade at `ballAt`, kept still so the contact lasts, and free hips whose
    // velocity sums every shove.
    Saw& PressedSaw(Vec3 ballAt) {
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
        ball->GetTransform().SetPosition(ballAt);
        ball->Add<ty::SphereCollider>().SetRadius(0.2f);
        ballBody = &ball->Add<ty::RigidBody>();
        ballBody->SetSleepThresholds(0.0f, 0.0f);
        ball->Add<HoldVelocity>();
        return saw;
    }
    ty::SceneObject* ball = nullptr;
    ty::RigidBody* ballBody = nullptr;
};

TEST_F(SawTest, TheSpinAxisTurnsWithTheHazard) {
    struct Case {
        const char* how;
        Vec3 euler;
        Vec3 axis;
    };
    const Case cases[] = {
        {"as built", Vec3(0.0f), Vec3(1, 0, 0)},
        // The demo's saw tilts with ramp 1: about x, so the blade still stands in the course plane.
        {"tilted with a ramp", Vec3(30, 0, 0), Vec3(1, 0, 0)},
        {"turned round", Vec3(0, 180, 0), Vec3(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        ty::SceneObject& o = ty::SceneObject::Create(c.how);
        o.GetTransform().SetEuler(c.euler);
        Saw& saw = o.Add<Saw>();
        ExpectNear(saw.SpinAxis(), c.axis, 1e-5f, c.how);
    }
}

TEST_F(SawTest, ShovesOnEveryStepWhileHitsComeOncePerCoolDown) {
    Saw& saw = PressedSaw(Vec3(0, 0.69f, 0));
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
    // Every shove is the same and points along the edge (back along -z on top of a blade turning about
    // +x) plus the lift and forward parts.
    const Vec3 perStep = (last - before) / float(steps);
    ExpectNear(glm::normalize(perStep), glm::normalize(Vec3(0, 0.25f, -0.5f)), 1e-3f, "on top");
    // One second of contact: about five counted hits, each one health and one coin.
    const float lost = 100.0f - ragdoll->currentHealth;
    EXPECT_GE(lost, 4.0f);
    EXPECT_LE(lost, 6.0f);
    EXPECT_EQ(ActiveCoins(), int(lost));
    EXPECT_FLOAT_EQ(saw.damage, 1.0f);
}

TEST_F(SawTest, AShoveBesideTheBladeStaysInTheCoursePlane) {
    // Against the blade's side the edge runs straight up; a push along d × up would leave the plane.
    PressedSaw(Vec3(0, 0, 0.69f));
    ballBody->SetUseGravity(false);  // so the contact stays level with the blade's centre
    RunPhysicsSteps(2);
    const Vec3 before = hips->Velocity();
    RunPhysicsSteps(10);
    const Vec3 gained = hips->Velocity() - before;
    ASSERT_GT(glm::length(gained), 0.1f);
    EXPECT_NEAR(gained.x, 0.0f, 1e-5f) << "out of the course plane";
    ExpectNear(glm::normalize(gained), glm::normalize(Vec3(0, 1.25f, 0.5f)), 1e-2f, "beside");
}

}  // namespace
}  // namespace obstacle_testing
