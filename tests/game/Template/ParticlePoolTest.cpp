/*
 * Runs the coin, hit burst and explosion pools against real physics, a wallet and a run score. A
 * spawned coin takes the copy at the front of its pool, moves it into place, pays and scores, and
 * sets off a hit burst; the used copies go to the back, so the front is the one used longest ago.
 * MakeCourse has to run before a test touches the pools, and the tests then find recent copies by
 * counting from the back. Small pool sizes are chosen where a test needs a copy's turn to come
 * round quickly.
 */
#include "game/Template/ParticlePool.h"

#include "content/Humanoid.h"
#include "content/PoolTemplates.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SceneGraphics.h"
#include "game/HighScore.h"
#include "game/SaveLoad/Player.h"
#include "game/Services/Ads/RewardedManager.h"
#include "game/Template/CoinParticle.h"
#include "support/EngineTest.h"

namespace {

using ty::Vec3;

class ParticlePoolTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        engine.AddSystem<ty::PhysicsWorld>();
        engine.AddSystem<ty::SceneGraphics>();
    }

    // A wallet, a run score, a floor at y = 0 and the pools; `coins` copies of coins and explosions.
    void MakeCourse(int coins = 300, bool doubleIncome = false) {
        ty::SceneObject& shell = ty::SceneObject::Create("shell");
        wallet = &shell.Add<KestroGames::Player>();
        score = &shell.Add<KestroGames::HighScore>();
        auto& rewarded = shell.Add<RewardedManager>();
        rewarded.EarnDoubleIncome = doubleIncome;
        // Instance is pointed at this component by hand, so the double income flag set above is
        // the one in force for this course.
        RewardedManager::Instance = &rewarded;

        ty::SceneObject& floor = ty::SceneObject::Create("floor");
        // A box 1 unit high centred at -0.5 has its top face at y = 0, the height the landing
        // checks are measured from.
        floor.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
        floor.Add<ty::BoxCollider>().SetSize(Vec3(40, 1, 40));

        content::ParticlePoolOptions options;
        options.coinPoolSize = coins;
        pool = content::AddParticlePools(options).pool;
    }

    // Counts copies that are showing; Size() covers hidden ones too and stays the same during
    // play.
    int ActiveCoins() const {
        int n = 0;
        for (size_t i = 0; i < pool->coinsPool.Size(); ++i)
            n += pool->coinsPool.At(i)->GetObject().IsActive() ? 1 : 0;
        return n;
    }

    KestroGames::Player* wallet = nullptr;
    KestroGames::HighScore* score = nullptr;
    ParticlePool* pool = nullptr;
};

TEST_F(ParticlePoolTest, FillsEveryPoolOnceWhenItWakesAndNothingShowsOrPays) {
    MakeCourse();
    ASSERT_EQ(ParticlePool::Instance.Get(), pool);
    EXPECT_EQ(pool->coinsPool.Size(), 300u);
    EXPECT_EQ(pool->explosionPool.Size(), 300u);
    EXPECT_EQ(pool->hitPool.Size(), 10u);
    EXPECT_EQ(ActiveCoins(), 0);
    EXPECT_FALSE(pool->explosionPool.Front()->GetObject().IsActive());
    EXPECT_FALSE(pool->hitPool.Front()->GetObject().IsActive());
    EXPECT_EQ(&pool->coinsPool.Front()->GetTransform().Parent()->GetObject(), &pool->GetObject());
    RunFrames(2);
    EXPECT_FLOAT_EQ(wallet->money, 0.0f);

    // Play never creates anything: the world holds the same objects through 500 coins and 50 explosions.
    const size_t objects = ty::AllObjects().size();
    // 500 coins from a pool of 300 force copies to be reused while earlier ones are still showing,
    // which is where a pool that grew on demand would add objects. Every tenth coin brings an
    // explosion and a frame, giving 50 of each.
    for (int i = 0; i < 500; ++i) {
        pool->SpawnCoin(Vec3(0, 2, float(i % 7)), Vec3(0));
        if (i % 10 == 0) {
            pool->Explosion(Vec3(0, 1, 0));
            RunFrames(1);
        }
    }
    RunFrames(5);
    EXPECT_EQ(ty::AllObjects().size(), objects);
}

TEST_F(ParticlePoolTest, AHitOfDamageThreePaysThreeAndScoresThree) {
    struct Case {
        bool doubleIncome;
        float paid;
    } cases[] = {{false, 3.0f}, {true, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doubleIncome ? "double income" : "plain");
        MakeCourse(300, c.doubleIncome);
        // As a hazard does for damage 3: three coins at the contact point.
        for (int i = 0; i < 3; ++i)
            pool->SpawnCoin(Vec3(0, 3, 0), Vec3(0, 0, 50));
        // Checked before any frame has run, so paying and scoring must happen within the SpawnCoin
        // call itself.
        EXPECT_FLOAT_EQ(wallet->money, c.paid);
        EXPECT_EQ(score->currentScore, 3);
        EXPECT_EQ(ActiveCoins(), 3);
        // Three copies have moved to the back in order of use, so the first coin of this hit sits
        // third from the end.
        ty::RigidBody* first = pool->coinsPool.At(pool->coinsPool.Size() - 3);
        // The coin appears 0.25 above the requested point and its hit burst 0.5 above, hence 3.25
        // and 3.5 for a height of 3.
        EXPECT_NEAR(first->GetTransform().Position().y, 3.25f, 1e-5f);
        EXPECT_NEAR(pool->hitPool.At(pool->hitPool.Size() - 1)->GetTransform().Position().y, 3.5f, 1e-5f);

        // Real physics: the coins fall from rest (the force is not used) and come to lie on the floor.
        RunSeconds(2.0);
        Vec3 p = first->GetTransform().Position();
        EXPECT_LT(p.y, 0.1f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_NEAR(p.z, 0.0f, 0.05f) << "a coin started with the hazard's force";
        EXPECT_FLOAT_EQ(wallet->money, c.paid) << "a coin paid more than once";
        // The next case builds its course again and expects a score of 3, so the wallet, score and
        // pools of this one must go first.
        Restart();
    }
}

TEST_F(ParticlePoolTest, ACoinReusedWhileActiveIsOnlyMovedAndKeepsItsLifetime) {
    // With two copies, the third spawn comes back to the first coin while it is still showing.
    MakeCourse(2);
    ty::RigidBody* a = pool->coinsPool.Front();
    pool->SpawnCoin(Vec3(0, 1, 0), Vec3(0));
    RunSeconds(1.0);
    pool->SpawnCoin(Vec3(0, 1, 3), Vec3(0));
    RunSeconds(1.0);
    a->SetVelocity(Vec3(0, 0, 5));  // still sliding when its turn comes again
    ASSERT_TRUE(a->GetObject().IsActive());
    const float lived = a->GetObject().Get<CoinParticle>()->timer;

    pool->SpawnCoin(Vec3(0, 4, -2), Vec3(0));  // the third coin takes the first copy over
    // Payment goes with a copy being shown, the score with the spawn: three spawns over two copies
    // give 2 money and 3 points.
    EXPECT_FLOAT_EQ(wallet->money, 2.0f) << "the reused coin paid again";
    EXPECT_EQ(score->currentScore, 3) << "every spawn still scores";
    EXPECT_FLOAT_EQ(a->GetObject().Get<CoinParticle>()->timer, lived);
    EXPECT_EQ(a->GetTransform().Position(), Vec3(0, 4.25f, -2));
    RunPhysicsSteps(1);
    EXPECT_NEAR(a->Velocity().z, 0.0f, 1e-4f) << "a reused coin starts from rest";

    // It still vanishes three seconds after it was first shown, not after the reuse.
    RunSeconds(3.0 - lived - 0.1);
    EXPECT_TRUE(a->GetObject().IsActive());
    RunSeconds(0.2);
    EXPECT_FALSE(a->GetObject().IsActive());
    // Reusing the first copy sent it to the back, which leaves the second coin at index 0.
    EXPECT_TRUE(pool->coinsPool.At(0)->GetObject().IsActive()) << "the second coin has a second left";
}

TEST_F(ParticlePoolTest, ACoinHidesAfterThreeSecondsAndPaysAgainNextTime) {
    MakeCourse(1);
    ty::RigidBody* coin = pool->coinsPool.Front();
    pool->SpawnCoin(Vec3(0, 60, 0), Vec3(0));  // high enough to be falling fast when its time is up
    RunSeconds(2.9);
    EXPECT_TRUE(coin->GetObject().IsActive());
    RunSeconds(0.15);
    EXPECT_FALSE(coin->GetObject().IsActive());
    // The timer must be back at zero when the coin hides, or its next showing would be cut short.
    EXPECT_FLOAT_EQ(coin->GetObject().Get<CoinParticle>()->timer, 0.0f);

    pool->SpawnCoin(Vec3(0, 2, 0), Vec3(0));
    // One copy pays a second time because it had been hidden in between, unlike a copy taken over
    // while showing.
    EXPECT_FLOAT_EQ(wallet->money, 2.0f);
    RunPhysicsSteps(1);
    EXPECT_LE(coin->Velocity().y, 0.0f);
    // The bound leaves room for the speed gained in a single physics step, but not for speed kept
    // from the long fall.
    EXPECT_GT(coin->Velocity().y, -0.5f) << "the coin kept its falling speed from last time";
}

TEST_F(ParticlePoolTest, CoinsPassThroughEachOtherAndTheFigureButLandOnTheGround) {
    MakeCourse();
    const int coinLayer = ty::Layers::Index("Coin");
    ASSERT_GE(coinLayer, 0);
    EXPECT_FALSE(ty::Layers::Collide(coinLayer, coinLayer));
    EXPECT_FALSE(ty::Layers::Collide(coinLayer, content::RagdollLayer()));

    // A slab of the figure's layer above the floor at z = 5.
    ty::SceneObject& limb = ty::SceneObject::Create("limb");
    limb.SetLayer(content::RagdollLayer());
    limb.GetTransform().SetPosition(Vec3(0, 1, 5));
    // The slab is 0.2 thick around y = 1, so a coin resting on it would stay above 1.1, far over
    // the 0.1 limit below.
    limb.Add<ty::BoxCollider>().SetSize(Vec3(2, 0.2f, 2));

    pool->SpawnCoin(Vec3(0, 3, 5), Vec3(0));
    pool->SpawnCoin(Vec3(0, 3, 0), Vec3(0));
    pool->SpawnCoin(Vec3(0, 3, 0), Vec3(0));  // in the same spot as the one before
    RunSeconds(2.0);
    Vec3 throughLimb = pool->coinsPool.At(pool->coinsPool.Size() - 3)->GetTransform().Position();
    Vec3 lower = pool->coinsPool.At(pool->coinsPool.Size() - 2)->GetTransform().Position();
    Vec3 upper = pool->coinsPool.At(pool->coinsPool.Size() - 1)->GetTransform().Position();
    EXPECT_LT(throughLimb.y, 0.1f) << "the coin rested on the figure";
    // Coins that collided could not share a spot, so nearly equal resting places show that they
    // ignored each other.
    EXPECT_LT(glm::length(lower - upper), 0.02f) << "two coins pushed each other apart";
    EXPECT_GT(lower.y, 0.0f);
}

TEST_F(ParticlePoolTest, TheEleventhHitBurstRestartsTheFirstWhereverItIsShowing) {
    MakeCourse();
    ty::ParticleEffect* first = pool->hitPool.Front();
    ty::ParticleEffect* second = pool->hitPool.At(1);
    // Ten coins use up the ten bursts and bring the first one back to the front for the next
    // spawn.
    for (int i = 0; i < 10; ++i)
        pool->SpawnCoin(Vec3(0, 1, float(i)), Vec3(0));
    RunFrames(3);
    const int aliveBefore = first->AliveCount();
    ASSERT_GT(aliveBefore, 0);

    pool->SpawnCoin(Vec3(0, 2, -4), Vec3(0));
    EXPECT_EQ(first->GetTransform().Position(), Vec3(0, 2.5f, -4));
    EXPECT_TRUE(first->IsEmitting());
    RunFrames(1);
    // Particles from the earlier burst are still alive, so a count above aliveBefore can only come
    // from new ones.
    EXPECT_GT(first->AliveCount(), aliveBefore) << "the reused burst did not fire again";
    // Oldest first: the twelfth hit takes the burst the second one used.
    EXPECT_EQ(pool->hitPool.Front(), second);
    EXPECT_EQ(pool->hitPool.At(pool->hitPool.Size() - 1), first);
}

TEST_F(ParticlePoolTest, AnExplosionPlaysEveryTimeItsTurnComesRound) {
    // The course size also sets the number of explosions, so the third explosion takes the first
    // copy again.
    MakeCourse(2);
    ty::ParticleEffect* first = pool->explosionPool.Front();
    pool->Explosion(Vec3(0, 1, 2));
    EXPECT_TRUE(first->GetObject().IsActive());
    EXPECT_TRUE(first->IsEmitting());
    EXPECT_EQ(first->GetTransform().Position(), Vec3(0, 1, 2));
    pool->Explosion(Vec3(0, 1, 3));
    RunSeconds(2.0);
    EXPECT_FALSE(first->GetObject().IsActive()) << "a finished explosion hides so that it can play again";

    pool->Explosion(Vec3(0, 5, 0));
    EXPECT_TRUE(first->IsEmitting());
    RunFrames(1);
    EXPECT_GT(first->AliveCount(), 0);
}

TEST_F(ParticlePoolTest, SmoothCoinBrakesForHalfASecond) {
    MakeCourse();
    ty::SceneObject& o = ty::SceneObject::Create("slider");
    o.Add<ty::BoxCollider>();
    auto& body = o.Add<ty::RigidBody>();
    body.SetUseGravity(false);
    // Ten units up and without gravity, the body touches nothing, so braking is the only thing
    // that changes its speed.
    o.GetTransform().SetPosition(Vec3(0, 10, 0));
    RunPhysicsSteps(1);
    body.SetVelocity(Vec3(0, 0, 6));
    pool->StartRoutine(pool->SmoothCoin(&body));
    RunSeconds(0.25);
    // The speed drops evenly by 6 a second: 4.5 after a quarter of a second and 3 after half,
    // where it then stays.
    EXPECT_NEAR(body.Velocity().z, 6.0f * 0.75f, 0.15f);
    RunSeconds(0.5);
    const float after = body.Velocity().z;
    EXPECT_NEAR(after, 6.0f * 0.5f, 0.15f) << "it stops braking at half a second";
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(body.Velocity().z, after);
}

TEST_F(ParticlePoolTest, MissingTemplatesAreReportedAndSpawningStaysSafe) {
    ty::SceneObject& o = ty::SceneObject::Create("empty pool");
    // Kept inactive while the component is added, so the pool wakes on activation with no
    // templates given.
    o.SetActive(false);
    auto& empty = o.Add<ParticlePool>();
    o.SetActive(true);
    EXPECT_TRUE(log_->Contains("no coins template"));
    empty.SpawnCoin(Vec3(0), Vec3(0));
    empty.Explosion(Vec3(0));
    RunFrames(1);
    EXPECT_EQ(empty.coinsPool.Size(), 0u);
}

}  // namespace
