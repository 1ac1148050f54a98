// The fan: a push on every part in its wind every step, no hits, and a wind that is no placement check.
#include "game/Course/Ventilator.h"

#include "content/HazardTemplates.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using content::HazardLayout;
using KestroGames::Tumbleyard::Ventilator;

class VentilatorTest : public ObstacleTest {
  protected:
    Ventilator& Fan() {
        ty::SceneObject& root =
            ty::Clone(content::BuildVentilatorTemplate(), Vec3(0.0f), ty::IdentityRotation());
        Ventilator& fan = *root.Get<Ventilator>();
        fan.SetConvex(false);
        fan.hitForce = kForce;
        fan.damage = 1.0f;
        return fan;
    }
    static Vec3 InTheWind() { return {0.0f, HazardLayout::kFanTop + 1.0f, 0.2f}; }
    static constexpr float kForce = 10.0f;
};

TEST_F(VentilatorTest, TheWindPushesUpEveryStepWithoutHitsCoinsOrDamage) {
    MakeCoinPool();
    MakeFigure(InTheWind(), Vec3(0.2f), false);
    hipsSpeed->SetEnabled(false);
    Ventilator& fan = Fan();
    ASSERT_TRUE(fan.windField);
    EXPECT_LT(glm::distance(fan.windField->Up(), Vec3(0, 1, 0)), 1e-5f) << "the wind blows straight up";
    const float health = ragdoll->currentHealth;
    const float lastHit = fan.collisionTimer;
    RunPhysicsSteps(3);
    const Vec3 limbBefore = limbBody->Velocity(), hipsBefore = hips->Velocity();
    EXPECT_GT(limbBefore.y, 0.0f);
    const int steps = 25;
    RunPhysicsSteps(steps);
    // Every step pushes: F / m × dt each.
    const float dt = ty::Time::PhysicsStep();
    EXPECT_NEAR(limbBody->Velocity().y - limbBefore.y, float(steps) * kForce / limbBody->Mass() * dt, 1e-3f);
    EXPECT_NEAR(hips->Velocity().y - hipsBefore.y, float(steps) * kForce / hips->Mass() * dt, 1e-3f);
    EXPECT_NEAR(limbBody->Velocity().z, 0.0f, 1e-4f);
    EXPECT_EQ(ragdoll->currentHealth, health);
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_EQ(fan.collisionTimer, lastHit) << "the wind counted a hit";
}

// While the fan is dragged over the course, what stands in its wind is no error; what meets its housing
// is, as for every hazard.
TEST_F(VentilatorTest, InEditModeTheWindNeverRaisesTheErrorWhileTheHousingStillDoes) {
    struct Case {
        const char* name;
        Vec3 at;
        bool error;
    };
    const Case cases[] = {{"another hazard in the wind", InTheWind(), false},
                          {"another hazard against the housing", Vec3(0, 0.2f, 0.9f), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ventilator& fan = Fan();
        fan.SetConvex(true);
        ty::SceneObject& other = ty::SceneObject::Create("other hazard");
        other.SetLayer(LayerOf("Obstacle"));
        other.GetTransform().SetPosition(c.at);
        other.Add<ty::BoxCollider>().SetSize(Vec3(0.4f));
        other.Add<ty::RigidBody>().SetKinematic(true);
        bool raised = false;
        for (int i = 0; i < 10; ++i) {
            RunPhysicsSteps(1);
            raised = raised || fan.error;
        }
        EXPECT_EQ(raised, c.error);
        ty::Destroy(other);
        ty::Destroy(fan.GetObject());
        RunFrames(1);
    }
}

}  // namespace
}  // namespace obstacle_testing
