// The hit rules: when a touch of the figure counts, what it costs the figure, and the coins it releases.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/HighScore.h"
#include "support/TestNames.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

constexpr float kStep = 0.02f;

// Gaps between counted hits: never shorter than the cool-down, and no longer than one step past it.
void ExpectOncePerCoolDown(const std::vector<RecordingHazard::Hit>& hits, float coolDown) {
    for (size_t i = 1; i < hits.size(); ++i) {
        const float gap = hits[i].time - hits[i - 1].time;
        EXPECT_GE(gap, coolDown - 1e-4f) << "hit " << i;
        EXPECT_LE(gap, coolDown + kStep + 1e-4f) << "hit " << i;
    }
}

TEST_F(ObstacleTest, AFigurePressedAgainstAHazardIsHitOncePerCoolDown) {
    RecordingHazard& hazard = MakeHazard(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    MakeFigure(Vec3(0, 0.2f, 0));
    SetHipsSpeed(3.0f);
    RunSeconds(2.0);

    ASSERT_GE(hazard.solidHits.size(), 8u);
    ASSERT_LE(hazard.solidHits.size(), 10u);
    ExpectOncePerCoolDown(hazard.solidHits, 0.2f);
    // The first hit waits for the cool-down from game time 0.
    EXPECT_GE(hazard.solidHits[0].time, 0.2f - 1e-4f);
    // Each counted hit costs `damage` once, after the kind's push.
    EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f - float(hazard.solidHits.size()));
    for (size_t i = 0; i < hazard.solidHits.size(); ++i)
        EXPECT_FLOAT_EQ(hazard.solidHits[i].healthBefore, 100.0f - float(i));
}

TEST_F(ObstacleTest, ALongerCoolDownOfAKindIsKept) {
    RecordingHazard& hazard = MakeHazard(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    hazard.ragdollCollisionTimer = 0.5f;
    MakeFigure(Vec3(0, 0.2f, 0));
    SetHipsSpeed(3.0f);
    RunSeconds(2.6);
    ASSERT_GE(hazard.solidHits.size(), 4u);
    ExpectOncePerCoolDown(hazard.solidHits, 0.5f);
}

TEST_F(ObstacleTest, SlowHipsNeverCountNorRestartTheCoolDown) {
    RecordingHazard& hazard = MakeHazard(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    MakeFigure(Vec3(0, 0.2f, 0));
    SetHipsSpeed(0.99f);  // just below minHipsVelocity 1
    RunSeconds(1.0);
    EXPECT_TRUE(hazard.solidHits.empty());
    EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f);
    EXPECT_FLOAT_EQ(hazard.collisionTimer, 0.0f);

    // The moment the hips are fast enough the next step counts: nothing restarted the cool-down.
    SetHipsSpeed(1.0f);
    const float fastFrom = ty::Time::Now();
    RunSeconds(0.1);
    ASSERT_EQ(hazard.solidHits.size(), 1u);
    EXPECT_LE(hazard.solidHits[0].time - fastFrom, kStep + 1e-4f);
}

TEST_F(ObstacleTest, ATriggerKindHitsAFigureAtRestOncePerCoolDown) {
    MakeCoinPool();
    RecordingHazard& hazard = MakeHazard(Vec3(0, 0, 0), Vec3(2, 2, 2), /*trigger=*/true);
    MakeFigure(Vec3(0, 0.3f, 0.2f), Vec3(0.4f), /*limbFalls=*/false);
    SetHipsSpeed(0.0f);

    // The first hit, with its coin around the limb's position.
    const std::vector<ty::RigidBody*> coins = NextCoins(2);
    while (hazard.hitTimes.empty())
        RunPhysicsSteps(1);
    EXPECT_TRUE(coins[0]->GetObject().IsActive());
    EXPECT_FALSE(coins[1]->GetObject().IsActive());
    EXPECT_LE(glm::distance(coins[0]->GetTransform().Position(), Vec3(0, 0.3f, 0.2f)),
              Obstacle::kCoinScatterRadius + 1e-4f);

    RunSeconds(1.0);
    EXPECT_TRUE(hazard.solidHits.empty());
    ASSERT_GE(hazard.hitTimes.size(), 5u);
    for (size_t i = 1; i < hazard.hitTimes.size(); ++i) {
        const float gap = hazard.hitTimes[i] - hazard.hitTimes[i - 1];
        EXPECT_GE(gap, 0.2f - 1e-4f);
        EXPECT_LE(gap, 0.2f + kStep + 1e-4f);
    }
    EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f - float(hazard.hitTimes.size()));
    EXPECT_EQ(ActiveCoins(), int(hazard.hitTimes.size()));
}

TEST_F(ObstacleTest, ALimbCrossingAThinTriggerWithinOneStepIsHitInThatStep) {
    MakeCoinPool();
    RecordingHazard& hazard = MakeHazard(Vec3(0, 0, 0), Vec3(2, 2, 0.2f), /*trigger=*/true);
    // 0.4 a step: the limb's centre stands at -0.2 and then at 0.2, the only two poses inside the slab.
    MakeFigure(Vec3(0, 0, -2.2f), Vec3(0.4f), /*limbFalls=*/false);
    RunSeconds(0.5);  // past the first cool-down
    limbBody->SetVelocity(Vec3(0, 0, 0.4f / kStep));
    ty::PhysicsWorld& world = *ty::PhysicsWorld::Current();
    const ty::Collider& trigger = *hazard.GetObject().Get<ty::BoxCollider>();
    int stepsInside = 0;
    size_t hitsByTheFirstStepInside = 0;
    for (int i = 0; i < 12; ++i) {
        RunPhysicsSteps(1);
        if (world.Touching(trigger, *limbCollider) && stepsInside++ == 0)
            hitsByTheFirstStepInside = hazard.hitTimes.size();
    }
    ASSERT_GT(limb->GetTransform().Position().z, 1.0f);  // it went through
    ASSERT_EQ(stepsInside, 1);
    EXPECT_EQ(hitsByTheFirstStepInside, 1u);
    EXPECT_EQ(hazard.hitTimes.size(), 1u);
}

struct CoinCase {
    float damage;
    int multiplier;
    int coins;
    float healthLost;
};

class CoinsPerHit : public ObstacleTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinsPerHit, DamageTimesTheMultiplierIsRoundedUp) {
    const CoinCase& c = GetParam();
    MakeCoinPool();
    RecordingHazard& hazard = MakeHazard(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    hazard.damage = c.damage;
    MakeFigure(Vec3(0, 0.2f, 0));
    ragdoll->coinsSpawnMultiplier = c.multiplier;
    SetHipsSpeed(3.0f);
    RunSeconds(0.3);  // one counted hit, at 0.2

    ASSERT_EQ(hazard.solidHits.size(), 1u);
    EXPECT_EQ(ActiveCoins(), c.coins);
    EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f - c.healthLost);
    // The hit started the cool-down even when it cost nothing.
    EXPECT_FLOAT_EQ(hazard.collisionTimer, hazard.solidHits[0].time);
    RunSeconds(0.1);
    EXPECT_EQ(hazard.solidHits.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ObstacleTest, CoinsPerHit,
                         ::testing::Values(CoinCase{2.5f, 1, 3, 2.5f}, CoinCase{3.0f, 1, 3, 3.0f},
                                           CoinCase{0.0f, 1, 0, 0.0f}, CoinCase{1.25f, 2, 3, 1.25f},
                                           CoinCase{0.1f, 1, 1, 0.1f}),
                         [](const ::testing::TestParamInfo<CoinCase>& p) {
                             std::string name = "damage";
                             name += ty::testing::NumberName(p.param.damage);
                             name += "_times";
                             name += ty::testing::NumberName(p.param.multiplier);
                             return name;
                         });

// Past the pool's size one hit would hand out the same coins again, scoring each time it moved one.
TEST_F(ObstacleTest, OneHitReleasesAtMostTheCoinsThePoolHolds) {
    MakeCoinPool(8);
    KestroGames::HighScore& score = ty::SceneObject::Create("score").Add<KestroGames::HighScore>();
    RecordingHazard& hazard = MakeHazard(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    hazard.damage = 50.0f;
    MakeFigure(Vec3(0, 0.2f, 0));
    SetHipsSpeed(3.0f);
    RunSeconds(0.3);  // one counted hit, at 0.2

    ASSERT_EQ(hazard.solidHits.size(), 1u);
    EXPECT_EQ(score.currentScore, 8);
    EXPECT_EQ(ActiveCoins(), 8);
    EXPECT_EQ(log_->Count("it releases 8, all the coin pool holds"), 1);
    RunSeconds(0.2);  // the second hit is capped too, without a second warning
    ASSERT_EQ(hazard.solidHits.size(), 2u);
    EXPECT_EQ(score.currentScore, 16);
    EXPECT_EQ(log_->Count("all the coin pool holds"), 1);
}

TEST_F(ObstacleTest, CoinIComesOutAtContactPointIModuloTheirNumber) {
    MakeCoinPool();
    RecordingHazard& hazard = MakeHazard(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    hazard.damage = 7.0f;
    // A wide flat limb resting on the hazard touches it at its four corners.
    MakeFigure(Vec3(0, 0.1f, 0), Vec3(1.6f, 0.2f, 1.6f));
    SetHipsSpeed(3.0f);
    const std::vector<ty::RigidBody*> coins = NextCoins(7);
    while (hazard.solidHits.empty())
        RunPhysicsSteps(1);

    const auto& points = hazard.solidHits[0].points;
    ASSERT_GE(points.size(), 3u);
    for (size_t i = 0; i < coins.size(); ++i) {
        const Vec3 at = coins[i]->GetTransform().Position();
        // Within the 0.1 scatter of its own point, and nearer to it than to any other.
        EXPECT_LE(glm::distance(at, points[i % points.size()].point), Obstacle::kCoinScatterRadius + 1e-3f)
            << "coin " << i;
    }
}

TEST_F(ObstacleTest, AContactWithoutPointsReleasesItsCoinsAtTheFiguresCollider) {
    MakeCoinPool();
    RecordingHazard& hazard = MakeHazard(Vec3(0, -5, 0), Vec3(1));
    hazard.damage = 3.0f;
    MakeFigure(Vec3(2, 3, 4));
    SetHipsSpeed(3.0f);
    RunSeconds(0.25);
    const std::vector<ty::RigidBody*> coins = NextCoins(3);
    const Vec3 limbAt = limb->GetTransform().Position();

    ty::Contact contact;
    contact.thisCollider = hazard.Get<ty::BoxCollider>();
    contact.otherCollider = limbCollider;
    contact.otherBody = limbBody;
    contact.otherObject = limb;
    hazard.RagdollCollision(contact);

    ASSERT_EQ(hazard.solidHits.size(), 1u);
    for (ty::RigidBody* coin : coins) {
        EXPECT_TRUE(coin->GetObject().IsActive());
        EXPECT_LE(glm::distance(coin->GetTransform().Position(), limbAt),
                  Obstacle::kCoinScatterRadius + 1e-4f);
    }
}

TEST_F(ObstacleTest, HitsWithoutACoinPoolStillCountAndSayOnceWhyNoCoinsCame) {
    RecordingHazard& hazard = MakeHazard(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    MakeFigure(Vec3(0, 0.2f, 0));
    SetHipsSpeed(3.0f);
    RunSeconds(1.0);
    EXPECT_GE(hazard.solidHits.size(), 3u);
    EXPECT_EQ(log_->Count("obstacle 'hazard': no coin pool in the scene"), 1);
}

TEST_F(ObstacleTest, WithoutAFigureNothingCountsAndNothingBreaks) {
    RecordingHazard& hazard = MakeHazard(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    MakeFigure(Vec3(0, 0.2f, 0));
    SetHipsSpeed(3.0f);
    Ragdoll::Instance = nullptr;
    RunSeconds(0.6);
    EXPECT_TRUE(hazard.solidHits.empty());
}

}  // namespace
}  // namespace obstacle_testing
