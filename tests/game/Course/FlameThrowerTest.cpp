// The flame thrower: a steady push along the flame, the base hits every cool-down, and one burn per
// contact.
#include "game/Course/FlameThrower.h"

#include "content/HazardTemplates.h"
#include "game/Course/BurningRagdoll.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using content::HazardLayout;
using KestroGames::Tumbleyard::BurningRagdoll;
using KestroGames::Tumbleyard::FlameThrower;

class FlameThrowerTest : public ObstacleTest {
  protected:
    // The shipped flame thrower at the origin (its flame along +z) with a weightless limb in the flame;
    // the hips float still far away, so they move only by the flame's push.
    FlameThrower& FlameWithLimbInside() {
        MakeCoinPool();
        MakeFigure(Vec3(0, 0, HazardLayout::kFlameStartZ + 0.4f), Vec3(0.2f), false);
        hipsSpeed->SetEnabled(false);
        ty::SceneObject& root =
            ty::Clone(content::BuildFlameThrowerTemplate(), Vec3(0.0f), ty::IdentityRotation());
        FlameThrower& flame = *root.Get<FlameThrower>();
        flame.SetConvex(false);
        flame.hitForce = kForce;
        flame.damage = 1.0f;
        return flame;
    }
    // A burn that ends quickly, so a second burn would show within a second.
    BurningRagdoll& GiveShortBurns() {
        ty::SceneObject& look = ty::SceneObject::Create("figure look");
        BurningRagdoll& burn = look.Add<BurningRagdoll>();
        burn.burnDuration = 0.05f;
        burn.burnTime = 0.05f;
        ragdoll->BurningRagdoll = &burn;
        return burn;
    }
    // Counts the burns that start while the test runs `seconds`.
    int BurnsStartedOver(BurningRagdoll& burn, double seconds) {
        int started = 0;
        bool was = burn.isBurning;
        const double end = ty::Time::NowPrecise() + seconds;
        while (ty::Time::NowPrecise() < end) {
            RunPhysicsSteps(1);
            started += burn.isBurning && !was;
            was = burn.isBurning;
        }
        return started;
    }
    static constexpr float kForce = 10.0f;
};

TEST_F(FlameThrowerTest, TheFlamePushesThePartInsideAndTheHipsAlongItsDirectionEveryStep) {
    FlameThrower& flame = FlameWithLimbInside();
    ASSERT_TRUE(flame.windField);
    EXPECT_LT(glm::distance(flame.windField->Up(), Vec3(0, 0, 1)), 1e-5f) << "the flame looks along +z";
    RunPhysicsSteps(3);
    const Vec3 limbBefore = limbBody->Velocity(), hipsBefore = hips->Velocity();
    EXPECT_GT(limbBefore.z, 0.0f);
    const int steps = 10;
    RunPhysicsSteps(steps);
    // A continuous force F for a step of dt changes a body of mass m by F / m × dt: every step pushes.
    const float dt = ty::Time::PhysicsStep();
    EXPECT_NEAR(limbBody->Velocity().z - limbBefore.z, float(steps) * kForce / limbBody->Mass() * dt, 1e-3f);
    EXPECT_NEAR(hips->Velocity().z - hipsBefore.z, float(steps) * kForce / hips->Mass() * dt, 1e-3f);
    EXPECT_NEAR(limbBody->Velocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR(hips->Velocity().x, 0.0f, 1e-4f);
}

TEST_F(FlameThrowerTest, TheFlameHitsByTheBaseRuleEveryCoolDownWhileThePartStaysInside) {
    FlameThrower& flame = FlameWithLimbInside();
    flame.hitForce = 0.0f;  // the limb stays where it is
    RunSeconds(0.3);        // past the cool-down the game starts with
    const float health = ragdoll->currentHealth;
    const int coins = ActiveCoins();
    RunSeconds(2.0);
    // One health and one coin per cool-down (0.2 s, and the step that ends it): 9 or 10 in two seconds.
    const float lost = health - ragdoll->currentHealth;
    EXPECT_GE(lost, 9.0f);
    EXPECT_LE(lost, 10.0f);
    EXPECT_EQ(float(ActiveCoins() - coins), lost);
}

TEST_F(FlameThrowerTest, TheFigureBurnsOncePerContactAndAgainOnlyAfterTheContactEnds) {
    FlameThrower& flame = FlameWithLimbInside();
    flame.hitForce = 0.0f;
    BurningRagdoll& burn = GiveShortBurns();
    // Each short burn is over in a fraction of a second; the flame does not light the next one.
    EXPECT_EQ(BurnsStartedOver(burn, 1.5), 1);
    EXPECT_TRUE(flame.isBurning);
    // A reset (the end of the figure's run) ends the contact: the next step in the flame burns again.
    Ragdoll::OnRagdollReset.Raise();
    EXPECT_FALSE(flame.isBurning);
    EXPECT_EQ(BurnsStartedOver(burn, 1.0), 1);
}

}  // namespace
}  // namespace obstacle_testing
