// The spikes: their own short cool-down, an upward throw on every hit, and a pulse that runs from waking.
#include "game/Course/Pincho.h"

#include <algorithm>
#include <set>

#include "content/HazardTemplates.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::Pincho;

// Spikes that note the time of every counted hit.
class NotingPincho : public Pincho {
  public:
    std::vector<float> hitTimes;
    using Pincho::RagdollColliderHandling;
    void RagdollColliderHandling() override {
        hitTimes.push_back(ty::Time::Now());
        Pincho::RagdollColliderHandling();
    }
};

class PinchoTest : public ObstacleTest {
  protected:
    // A bed of spikes as a 2 m trigger box with a still (kinematic) limb inside it.
    NotingPincho& BedWithLimbLyingInIt(float coolDown) {
        MakeCoinPool();
        MakeFigure(Vec3(0, 0.2f, 0), Vec3(0.2f), false);
        limbBody->SetKinematic(true);
        return MakeHazard<NotingPincho>(Vec3(0.0f), Vec3(2.0f), true, "spikes", [&](NotingPincho& p) {
            p.ragdollCollisionTimer = coolDown;
            p.hitForce = 3.0f;
        });
    }
};

TEST_F(PinchoTest, HitsAtMostEveryTenthOfASecondWhateverItsCoolDownSays) {
    for (float coolDown : {0.0f, 0.02f, 0.2f, 5.0f}) {
        SCOPED_TRACE(coolDown);
        Restart();
        content::DefineCourseLayers();
        NotingPincho& spikes = BedWithLimbLyingInIt(coolDown);
        RunSeconds(1.0);
        // Steps of 0.02 s: a hit as soon as 0.1 s have passed, so 8 to 10 hits in the second.
        ASSERT_GE(spikes.hitTimes.size(), 8u);
        EXPECT_LE(spikes.hitTimes.size(), 11u);
        for (size_t i = 1; i < spikes.hitTimes.size(); ++i) {
            const float gap = spikes.hitTimes[i] - spikes.hitTimes[i - 1];
            EXPECT_GE(gap, Pincho::kCoolDownSeconds - 1e-4f) << "hit " << i;
            EXPECT_LE(gap, Pincho::kCoolDownSeconds + 0.02f + 1e-4f) << "hit " << i;
        }
        // Every hit costs the damage and pays its coins.
        EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f - float(spikes.hitTimes.size()));
        EXPECT_EQ(ActiveCoins(), int(spikes.hitTimes.size()));
    }
}

TEST_F(PinchoTest, AHitThrowsTheLimbAndTheHipsAlongTheSpikesUpAxis) {
    struct Case {
        const char* name;
        ty::Quat rotation;
        Vec3 up;
    };
    const Case cases[] = {
        {"upright", ty::IdentityRotation(), Vec3(0, 1, 0)},
        {"on its side", ty::AngleAxis(90.0f, Vec3(1, 0, 0)), Vec3(0, 0, 1)},
        {"upside down", ty::AngleAxis(180.0f, Vec3(1, 0, 0)), Vec3(0, -1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        content::DefineCourseLayers();
        MakeCoinPool();
        MakeFigure(Vec3(0, 0.2f, 0), Vec3(0.2f), false);
        hipsSpeed->SetEnabled(false);
        NotingPincho& spikes = MakeHazard<NotingPincho>(Vec3(0.0f), Vec3(2.0f), true, "spikes",
                                                        [](NotingPincho& p) { p.hitForce = 3.0f; });
        spikes.GetTransform().SetRotation(c.rotation);
        for (int i = 0; i < 10 && spikes.hitTimes.empty(); ++i)
            RunPhysicsSteps(1);
        ASSERT_EQ(spikes.hitTimes.size(), 1u);
        // A velocity change: the same speed whatever the body's mass.
        EXPECT_NEAR(glm::distance(limbBody->Velocity(), c.up * 3.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(hips->Velocity(), c.up * 3.0f), 0.0f, 1e-3f);
    }
}

TEST_F(PinchoTest, TheSpikesPulseFromWakingEachOnItsOwnPhaseAlsoWhileBeingPlaced) {
    MakeFigure(Vec3(0, -40, 30), Vec3(0.2f), false);
    ty::SceneObject& root = ty::Clone(content::BuildPinchoTemplate(), Vec3(0.0f), ty::IdentityRotation());
    Pincho& spikes = *root.Get<Pincho>();
    spikes.SetConvex(true);  // still being placed
    spikes.speed = 2.0f;
    ASSERT_EQ(spikes.pinchos.size(), size_t(content::HazardLayout::kPinchoSpikes));
    ASSERT_EQ(spikes.pinchoOffsets.size(), spikes.pinchos.size());
    std::set<float> phases;
    for (const auto& spike : spikes.pinchos) {
        const float phase = spikes.pinchoOffsets.at(spike.Get());
        EXPECT_GE(phase, 0.0f);
        EXPECT_LE(phase, 1.0f);
        phases.insert(phase);
    }
    EXPECT_GT(phases.size(), 1u) << "every spike on the same phase";

    // Over one whole pulse (4 / speed s) every spike rises to nearly twice its height and sinks to nearly
    // nothing, and its width never changes.
    std::vector<float> lowest(spikes.pinchos.size(), 10.0f), highest(spikes.pinchos.size(), -1.0f);
    const float began = ty::Time::Now();
    while (ty::Time::Now() - began < 2.1f) {
        RunFrames(1);
        for (size_t i = 0; i < spikes.pinchos.size(); ++i) {
            const Vec3 scale = spikes.pinchos[i]->LocalScale();
            const float phase = spikes.pinchoOffsets.at(spikes.pinchos[i].Get());
            EXPECT_NEAR(scale.y, ty::PingPong((phase + ty::Time::Now()) * 2.0f, 2.0f), 1e-4f);
            EXPECT_EQ(scale.x, 1.0f);
            EXPECT_EQ(scale.z, 1.0f);
            lowest[i] = std::min(lowest[i], scale.y);
            highest[i] = std::max(highest[i], scale.y);
        }
    }
    for (size_t i = 0; i < spikes.pinchos.size(); ++i) {
        EXPECT_LT(lowest[i], 0.1f) << "spike " << i;
        EXPECT_GT(highest[i], 1.9f) << "spike " << i;
    }
}

}  // namespace
}  // namespace obstacle_testing
