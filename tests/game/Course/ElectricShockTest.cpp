// The electric field: a shock inside its band (freeze, release, drag), single jolts outside it, and a
// field that never leaves the figure frozen.
#include "game/Course/ElectricShock.h"

#include <cmath>

#include "content/HazardTemplates.h"
#include "engine/render/ParticleEffect.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using content::HazardLayout;
using KestroGames::Tumbleyard::ElectricShock;

class ElectricShockTest : public ObstacleTest {
  protected:
    // The shipped field at the origin with a still limb in it; the hips stand off to the side (x = 5) at
    // `hipsAt`'s height and z, holding still, so only the field moves them.
    ElectricShock& FieldWithLimbInside(Vec3 hipsAt) {
        if (!pool)
            MakeCoinPool();
        // Coins of an earlier case are put away, so each case counts its own.
        for (size_t i = 0; i < pool->coinsPool.Size(); ++i)
            pool->coinsPool.At(i)->GetObject().SetActive(false);
        MakeFigure(Vec3(0, 1.1f, 0.3f), Vec3(0.2f), false);
        hipsSpeed->SetEnabled(false);
        hips->GetTransform().SetPosition(Vec3(5.0f, hipsAt.y, hipsAt.z));
        ty::SceneObject& root =
            ty::Clone(content::BuildElectricShockTemplate(), Vec3(0.0f), ty::IdentityRotation());
        ElectricShock& shock = *root.Get<ElectricShock>();
        shock.SetConvex(false);
        shock.hitForce = kHitForce;
        shock.shockTime = kShockTime;
        shock.moveTime = kMoveTime;
        shock.damage = 1.0f;
        return shock;
    }
    Vec3 HipsAt() const { return hips->GetTransform().Position(); }

    static constexpr float kHitForce = 2.0f;
    static constexpr float kShockTime = 0.5f;
    static constexpr float kMoveTime = 0.4f;
};

TEST_F(ElectricShockTest, TheTemplatesBandLiesBetweenItsMarkersInsideTheField) {
    ty::SceneObject& root =
        ty::Clone(content::BuildElectricShockTemplate(), Vec3(0, 10, 0), ty::IdentityRotation());
    ElectricShock& shock = *root.Get<ElectricShock>();
    ASSERT_TRUE(shock.minY && shock.maxY && shock.minZ && shock.maxZ);
    EXPECT_NEAR(shock.minY->Position().y, 10.0f + HazardLayout::kShockBandBottom, 1e-5f);
    EXPECT_NEAR(shock.maxY->Position().y, 10.0f + HazardLayout::kShockBandTop, 1e-5f);
    EXPECT_NEAR(shock.minZ->Position().z, 0.0f, 1e-5f) << "the drag turns about the field's middle";
    EXPECT_GT(HazardLayout::kShockBandBottom, HazardLayout::kShockFieldBottom);
    EXPECT_LT(HazardLayout::kShockBandTop, HazardLayout::kShockFieldTop);
    EXPECT_GE(shock.particles.size(), 2u);
}

// Hips inside the band: frozen for shockTime, let go, then dragged along z at hitForce per second for
// moveTime — towards the field's middle from whichever side they are on.
TEST_F(ElectricShockTest, ShockInsideTheBandFreezesThenDragsAlongZAndPaysOnceWithoutDamage) {
    struct Case {
        float hipsZ;
        float dragSign;
    };
    for (const Case c : {Case{-0.5f, 1.0f}, Case{0.5f, -1.0f}}) {
        SCOPED_TRACE(c.hipsZ);
        ElectricShock& shock = FieldWithLimbInside(Vec3(0, 1.1f, c.hipsZ));
        const Vec3 start = HipsAt();
        const float health = ragdoll->currentHealth;
        RunPhysicsSteps(1);
        ASSERT_TRUE(shock.isPlaying) << "no shock";
        const float shockedAt = ty::Time::Now();
        EXPECT_TRUE(hips->IsKinematic()) << "the hips are not frozen";
        EXPECT_EQ(ActiveCoins(), 1);

        // Frozen: the hips stay put while the shock holds them, and the limb inside pays nothing more.
        while (ty::Time::Now() < shockedAt + kShockTime - 0.05f) {
            RunPhysicsSteps(1);
            EXPECT_TRUE(hips->IsKinematic()) << "let go early, at " << ty::Time::Now() - shockedAt;
            EXPECT_LT(glm::distance(HipsAt(), start), 1e-4f);
        }
        EXPECT_EQ(ActiveCoins(), 1);
        // Let go, then dragged: the whole drag is hitForce × moveTime along z, and nothing else.
        while (shock.isPlaying && ty::Time::Now() < shockedAt + 3.0f)
            RunFrames(1);
        ASSERT_FALSE(shock.isPlaying) << "the shock never ended";
        EXPECT_FALSE(hips->IsKinematic());
        EXPECT_NEAR(ty::Time::Now() - shockedAt, kShockTime + kMoveTime, 0.1f);
        EXPECT_EQ(shock.moveDirection.z, c.dragSign);
        const Vec3 moved = HipsAt() - start;
        EXPECT_NEAR(moved.z, c.dragSign * kHitForce * kMoveTime, 2.0f * kHitForce * 0.02f);
        EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
        EXPECT_EQ(ActiveCoins(), 1) << "coins once per shock";
        EXPECT_EQ(ragdoll->currentHealth, health) << "a shock takes no health";
        ty::Destroy(shock.GetObject());
        ty::Destroy(*limb);
        ty::Destroy(hips->GetObject());
        RunFrames(1);
    }
}

// Hips above the band are thrown down and forward, hips below it up and forward; a second jolt within a
// second neither pushes nor pays.
TEST_F(ElectricShockTest, JoltsOutsideTheBandPushOutAndForwardAtMostOnceASecond) {
    struct Case {
        const char* name;
        float hipsY;
        float upSign;
    };
    const float kick = 2.0f * 0.5f;  // ApplyForces pushes the hips twice when they are the body hit
    for (const Case c : {Case{"above", 3.0f, -1.0f}, Case{"below", -1.0f, 1.0f}}) {
        SCOPED_TRACE(c.name);
        ElectricShock& shock = FieldWithLimbInside(Vec3(0, c.hipsY, 0.0f));
        shock.hitForce = 0.5f;
        const float health = ragdoll->currentHealth;
        RunPhysicsSteps(1);
        EXPECT_FALSE(shock.isPlaying) << "outside the band is no shock";
        const Vec3 once(0.0f, c.upSign * kick, kick);
        EXPECT_LT(glm::distance(hips->Velocity(), once), 1e-3f) << "first jolt";
        EXPECT_EQ(ActiveCoins(), 1);
        // The limb stays in the field every step for 0.9 s: nothing more.
        RunSeconds(0.9);
        EXPECT_LT(glm::distance(hips->Velocity(), once), 1e-3f) << "jolted again within a second";
        EXPECT_EQ(ActiveCoins(), 1);
        // A second later the next jolt comes.
        RunSeconds(0.15);
        EXPECT_LT(glm::distance(hips->Velocity(), 2.0f * once), 1e-3f) << "no jolt after a second";
        EXPECT_EQ(ActiveCoins(), 2);
        EXPECT_EQ(ragdoll->currentHealth, health);
        EXPECT_FALSE(hips->IsKinematic());
        ty::Destroy(shock.GetObject());
        ty::Destroy(*limb);
        ty::Destroy(hips->GetObject());
        RunFrames(1);
    }
}

// Each jolt and shock plays the next spark burst, at the hips.
TEST_F(ElectricShockTest, EachShockPlaysTheNextSparkBurstWhereTheHipsAre) {
    ElectricShock& shock = FieldWithLimbInside(Vec3(0, 3.0f, 0.0f));
    shock.hitForce = 0.0f;
    const size_t n = shock.particles.size();
    ASSERT_GE(n, 2u);
    RunPhysicsSteps(1);
    EXPECT_EQ(shock.particleIndex, 1);
    EXPECT_TRUE(shock.particles[0]->IsPlaying());
    EXPECT_FALSE(shock.particles[1]->IsPlaying());
    EXPECT_LT(glm::distance(shock.particles[0]->GetTransform().Position(), HipsAt()), 1e-4f);
    RunSeconds(1.05);
    EXPECT_EQ(shock.particleIndex, 2);
    EXPECT_TRUE(shock.particles[1]->IsPlaying());
}

// A figure leaving the field on the far side of the drag is let go at once; one leaving on the near side
// stays in the shock's hands.
TEST_F(ElectricShockTest, LeavingOnTheFarSideOfTheDragLetsTheHipsGo) {
    struct Case {
        float dragZ;
        float hipsZ;
        bool letGo;
    };
    const Case cases[] = {{1.0f, -0.5f, false}, {1.0f, 0.5f, true},  {-1.0f, 0.5f, false},
                          {-1.0f, -0.5f, true}, {0.0f, 0.5f, false}, {0.0f, -0.5f, true}};
    ElectricShock& shock = FieldWithLimbInside(Vec3(0, 3.0f, 0.0f));
    RunPhysicsSteps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.dragZ << ", hips at z " << c.hipsZ);
        hips->SetKinematic(true);
        hips->GetTransform().SetPosition(Vec3(5.0f, 3.0f, c.hipsZ));
        shock.moveDirection.z = c.dragZ;
        shock.RagdollTriggerExit(*limbCollider);
        EXPECT_EQ(!hips->IsKinematic(), c.letGo);
    }
}

// A field that goes away mid-shock, or a figure reset during one, lets the hips go and drags no more.
TEST_F(ElectricShockTest, AFieldRemovedOrSwitchedOffMidShockOrAResetLetsTheFigureGo) {
    enum class Ending { Destroyed, ComponentOff, ObjectOff, FigureReset };
    struct Case {
        const char* name;
        Ending ending;
    };
    const Case cases[] = {{"destroyed", Ending::Destroyed},
                          {"component switched off", Ending::ComponentOff},
                          {"object switched off", Ending::ObjectOff},
                          {"figure reset", Ending::FigureReset}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On this side the limb's way out of the field lets nothing go by itself.
        ElectricShock& shock = FieldWithLimbInside(Vec3(0, 1.1f, 0.5f));
        RunPhysicsSteps(2);
        ASSERT_TRUE(shock.isPlaying);
        ASSERT_TRUE(hips->IsKinematic());
        ty::SceneObject& field = shock.GetObject();
        limb->GetTransform().SetPosition(Vec3(0, -40, 30));
        switch (c.ending) {
            case Ending::Destroyed:
                ty::Destroy(field);
                break;
            case Ending::ComponentOff:
                shock.SetEnabled(false);
                break;
            case Ending::ObjectOff:
                field.SetActive(false);
                break;
            case Ending::FigureReset:
                Ragdoll::OnRagdollReset.Raise();
                break;
        }
        RunFrames(1);
        EXPECT_FALSE(hips->IsKinematic()) << "the hips are left frozen";
        // And no drag follows later: the hips stay where the shock left them.
        const Vec3 at = HipsAt();
        RunSeconds(double(kShockTime + kMoveTime) + 0.2);
        EXPECT_LT(glm::distance(HipsAt(), at), 1e-4f) << "dragged after the shock ended";
        EXPECT_FALSE(hips->IsKinematic());
        if (c.ending != Ending::Destroyed)
            ty::Destroy(field);
        ty::Destroy(*limb);
        ty::Destroy(hips->GetObject());
        RunFrames(1);
    }
}

}  // namespace
}  // namespace obstacle_testing
