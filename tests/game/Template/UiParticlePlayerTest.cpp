/*
 * Plays coin flights and confetti from pools on a screen canvas and checks what reaches the
 * wallet. Collecting adds an amount to a running total and sends coins to the wallet icon; the
 * first coin to arrive pays the whole total and sets it back to zero. MakeInterface() has to run
 * before the pointers of the fixture are used, and the payments it records are what the tests
 * compare. Timing is checked by running the engine to just before and just after an expected
 * moment.
 */
#include "game/Template/UiParticlePlayer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "content/PoolTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticleEffect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/SaveLoad/Player.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

using ty::Vec2;
using ty::Vec3;

class UiParticlePlayerTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::UiSystem>(); }

    // The icon and the start point are created before the pools, because the options hand their
    // transforms to the flights. A small number of flights makes it easy to see which one is used
    // next.
    void MakeInterface(int flights = 4) {
        ty::Canvas& canvas = ty::Canvas::CreateScreen("Canvas");
        wallet = &ty::SceneObject::Create("wallet").Add<Player>();
        icon = &Box(canvas.GetTransform(), Vec2(-400, 850), "wallet icon").GetTransform();
        start = &Box(canvas.GetTransform(), Vec2(0, -200), "hit point").GetTransform();
        content::ParticlePoolOptions options;
        options.coinPoolSize = 1;
        options.interfaceParent = &canvas.GetTransform();
        options.walletIcon = icon;
        options.cameraTarget = start;
        options.moneyFlightPoolSize = flights;
        particles = content::AddParticlePools(options).interfaceParticles;
        // Registered under the fixture's address, the key that TearDown() needs to take the
        // handler off again.
        wallet->OnPlayerMoneyChangedAmount.Add(this, [this](float f) { payments.push_back(f); });
    }
    void TearDown() override {
        // The event belongs to the class and not to one wallet, so the handler has to go before
        // the fixture does: it writes to the payments of this test.
        Player::OnPlayerMoneyChangedAmount.Remove(this);
        EngineTest::TearDown();
    }

    ty::SceneObject& Box(ty::Transform& parent, Vec2 at, const char* name) {
        ty::SceneObject& o = ty::SceneObject::Create(name, &parent);
        auto& r = o.Add<ty::UiRect>();
        r.SetSize(Vec2(80));
        r.SetAnchoredPosition(at);
        o.Add<ty::Image>();
        return o;
    }

    Player* wallet = nullptr;
    ty::Transform* icon = nullptr;
    ty::Transform* start = nullptr;
    UiParticlePlayer* particles = nullptr;
    std::vector<float> payments;
};

TEST_F(UiParticlePlayerTest, FillsItsPoolsInactiveWithFlightsBoundToTheWallet) {
    MakeInterface(250);
    ASSERT_EQ(UiParticlePlayer::Instance.Get(), particles);
    EXPECT_EQ(particles->moneyCollectorPool.Size(), 250u);
    EXPECT_EQ(particles->confettiPool.Size(), 2u);
    ty::UiParticleEffect* flight = particles->moneyCollectorPool.Front();
    EXPECT_FALSE(flight->GetObject().IsActive());
    EXPECT_EQ(flight->attractor.Get(), icon);
    // One handler per flight, since a second would report each arrival twice.
    EXPECT_EQ(flight->onParticleArrived.HandlerCount(), 1u);
    EXPECT_EQ(&flight->GetTransform().Parent()->GetObject(), &particles->GetObject());
}

// An amount gives one burst per whole coin, with 50 as the upper limit: 120 and 50 both end at 50
// bursts. The bursts spread evenly over a quarter of a second, so 3 coins leave at 0, 0.125 and
// 0.25 s. An amount of 0.5 still shows one coin, while the full 0.5 is announced.
TEST_F(UiParticlePlayerTest, CollectMoneySetsOneBurstPerCoinUpToFiftyAndAnnouncesTheAmount) {
    struct Case {
        float amount;
        int bursts;       // bursts of the effect afterwards
        int emitted;      // particles the play emits
        float lastBurst;  // time of the last burst set
    } cases[] = {
        {120.0f, 50, 50, 0.25f}, {50.0f, 50, 50, 0.25f}, {3.0f, 3, 3, 0.25f},
        {1.0f, 1, 1, 0.0f},      {0.5f, 1, 1, 0.0f},  // no new burst: the template's single one plays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        MakeInterface();
        ty::UiParticleEffect* flight = particles->moneyCollectorPool.Front();
        particles->CollectMoney(start, c.amount);
        EXPECT_FLOAT_EQ(particles->currentCollectingAmount, c.amount);
        EXPECT_TRUE(flight->GetObject().IsActive());
        EXPECT_TRUE(flight->IsPlaying());
        EXPECT_EQ(flight->emitterTarget.Get(), start);
        ASSERT_EQ(int(flight->bursts.size()), c.bursts);
        for (int i = 0; i < c.bursts; ++i) {
            // A single burst is handled apart, as the spacing divides by the number of bursts less
            // one.
            const float expected = c.bursts > 1 ? 0.25f * float(i) / float(c.bursts - 1) : 0.0f;
            EXPECT_NEAR(flight->bursts[size_t(i)].time, expected, 1e-6f) << "burst " << i;
            EXPECT_EQ(flight->bursts[size_t(i)].count, 1);
        }
        EXPECT_NEAR(flight->bursts.back().time, c.lastBurst, 1e-6f);
        // Longer than the 0.25 s of the last burst, so the emitted count is final when it is read.
        RunSeconds(0.3);
        EXPECT_EQ(flight->EmittedSincePlay(), c.emitted);
        // Playing takes the front flight and puts it at the back, so that the next call gets
        // another one as long as the pool holds more than one.
        const auto& flights = particles->moneyCollectorPool;
        EXPECT_EQ(flights.At(flights.Size() - 1), flight) << "the flight went to the back";
        EXPECT_NE(flights.Front(), flight);
        Restart();
    }
}

// With a pool of one, both calls use the same effect. The burst list grows but does not shrink:
// ten coins make ten entries, and three coins then rewrite entries 0 to 2 alone. Entry 3 keeps its
// time from the first use, 0.25 * 3 / 9 = 0.083 s.
TEST_F(UiParticlePlayerTest, AShorterFlightKeepsTheLaterBurstsOfAnEarlierUse) {
    MakeInterface(1);
    ty::UiParticleEffect* flight = particles->moneyCollectorPool.Front();
    particles->CollectMoney(start, 10.0f);
    RunSeconds(1.5);
    particles->CollectMoney(start, 3.0f);
    ASSERT_EQ(flight->bursts.size(), 10u);
    EXPECT_NEAR(flight->bursts[2].time, 0.25f, 1e-6f);  // rewritten for three
    EXPECT_NEAR(flight->bursts[9].time, 0.25f, 1e-6f);  // left from ten
    EXPECT_NEAR(flight->bursts[3].time, 0.25f * 3.0f / 9.0f, 1e-6f);
}

TEST_F(UiParticlePlayerTest, EverythingAnnouncedIsPaidTogetherAtTheFirstArrival) {
    MakeInterface();
    particles->CollectMoney(start, 5.0f);
    particles->CollectOneMoney(start, 0.1f, 2.0f);
    particles->CollectMoney(start, 7.0f);
    particles->CollectMoney(4.0f);  // from the camera target: shows coins, announces nothing
    // 5 + 2 + 7 = 14; the last call adds nothing, although its coins fly and arrive like the
    // others.
    EXPECT_FLOAT_EQ(particles->currentCollectingAmount, 14.0f);
    RunSeconds(0.5);
    EXPECT_TRUE(payments.empty()) << "paid before any coin arrived";

    RunSeconds(2.0);
    // The first arrival empties the total, so the coins that land after it find nothing left to
    // pay.
    ASSERT_EQ(payments.size(), 1u) << "later arrivals paid again";
    EXPECT_FLOAT_EQ(payments[0], 14.0f);
    EXPECT_FLOAT_EQ(wallet->money, 14.0f);
    EXPECT_FLOAT_EQ(particles->currentCollectingAmount, 0.0f);

    // The next flight's first arrival pays only what was announced since.
    particles->CollectMoney(start, 3.0f);
    RunSeconds(1.5);
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_FLOAT_EQ(payments[1], 3.0f);
}

TEST_F(UiParticlePlayerTest, CollectOneMoneyEmitsOneParticleAfterItsTime) {
    MakeInterface();
    ty::UiParticleEffect* flight = particles->moneyCollectorPool.Front();
    particles->CollectOneMoney(start, 0.2f, 1.0f);
    ASSERT_FALSE(flight->bursts.empty());
    EXPECT_FLOAT_EQ(flight->bursts[0].time, 0.2f);
    // The burst is due at 0.2 s, and the two counts are read at 0.15 and 0.25 s.
    RunSeconds(0.15);
    EXPECT_EQ(flight->EmittedSincePlay(), 0);
    RunSeconds(0.1);
    EXPECT_EQ(flight->EmittedSincePlay(), 1);
}

TEST_F(UiParticlePlayerTest, TheWalletPulsesOnceAtATime) {
    MakeInterface();
    // The icon's scale, frame by frame, through one pulse started by `arrivals` arrivals in one frame;
    // further arrivals come in every frame while it runs.
    auto pulse = [&](int arrivals) {
        for (int i = 0; i < arrivals; ++i)
            particles->ParticleReachedMoney();
        EXPECT_TRUE(particles->isBumping);
        std::vector<float> scales;
        // The limit of 60 frames keeps a pulse that does not end from hanging the test; the check
        // after the loop then reports it.
        for (int i = 0; i < 60 && particles->isBumping; ++i) {
            RunFrames(1);
            scales.push_back(icon->LocalScale().x);
            // Asked again after the frame, because an arrival after the pulse has ended would
            // start a new one and the loop would record two.
            if (particles->isBumping)
                particles->ParticleReachedMoney();
        }
        EXPECT_FALSE(particles->isBumping);
        RunFrames(2);
        return scales;
    };
    const std::vector<float> single = pulse(1);
    ASSERT_GE(single.size(), 3u);
    EXPECT_GE(*std::max_element(single.begin(), single.end()), 1.5f);
    EXPECT_EQ(icon->LocalScale(), Vec3(1.0f));
    // Two pulses at once would grow the icon faster and end sooner.
    EXPECT_EQ(pulse(3), single);

    // A pulse cut short by hiding the player neither leaves the icon large nor blocks the next pulse.
    particles->ParticleReachedMoney();
    RunFrames(3);
    // The icon hangs under the canvas and not under the player, so hiding the player does not hide
    // the icon: it would stay enlarged on screen if the pulse were merely dropped.
    particles->GetObject().SetActive(false);
    EXPECT_FALSE(particles->isBumping);
    EXPECT_EQ(icon->LocalScale(), Vec3(1.0f));
    particles->GetObject().SetActive(true);
    particles->ParticleReachedMoney();
    EXPECT_TRUE(particles->isBumping);
}

// The pool holds two copies and each play moves the front one to the back. After the first play
// the order is second, first; after the next it is first, second, so the third play comes round to
// the first copy.
TEST_F(UiParticlePlayerTest, ConfettiTakesTurnsAndEachCopyPlaysAgain) {
    MakeInterface();
    ty::UiParticleEffect* first = particles->confettiPool.Front();
    particles->Confetti();
    EXPECT_TRUE(first->GetObject().IsActive());
    EXPECT_TRUE(first->IsPlaying());
    RunFrames(1);
    EXPECT_GT(first->AliveCount(), 0);
    RunSeconds(3.5);
    EXPECT_FALSE(first->GetObject().IsActive()) << "finished confetti hides so that it can play again";

    particles->Confetti();  // the second copy
    EXPECT_NE(particles->confettiPool.At(1), first);
    particles->Confetti();  // the first again
    EXPECT_TRUE(first->GetObject().IsActive());
    EXPECT_TRUE(first->IsPlaying());
}

// The total is a running sum, so one NaN or infinity added to it would spoil each later payment.
// Both calls must leave it at 2, and the coins of the valid call must still pay that.
TEST_F(UiParticlePlayerTest, AnAmountThatIsNotANumberIsRefusedAndLogged) {
    MakeInterface();
    particles->CollectMoney(start, 2.0f);
    particles->CollectMoney(start, std::numeric_limits<float>::quiet_NaN());
    particles->CollectOneMoney(start, 0.0f, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(particles->currentCollectingAmount, 2.0f);
    EXPECT_TRUE(log_->Contains("CollectMoney(nan) ignored"));
    RunSeconds(1.5);
    EXPECT_FLOAT_EQ(wallet->money, 2.0f);
}

}  // namespace
}  // namespace KestroGames
