/*
 * Checks the timeline of a particle effect on the canvas: when bursts emit, when particles reach
 * the attractor or die, and what a replay or a deactivation does to those in flight. The fixture
 * aims the effect at a wallet icon and collects arrival times and last-arrival calls through the
 * effect's two events. Tests set the bursts, call Play and run game time forward. Those that study
 * lifetime or counts alone clear the attractor first.
 */
#include "engine/ui/UiParticleEffect.h"

#include <vector>

#include "tests/engine/ui/UiTestSupport.h"

namespace ty::testing {
namespace {

class UiParticleEffectTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = &MakeCanvas();
        // The wallet icon near the top-right corner, the effect at the centre.
        wallet_ = &MakeBox(canvas_->GetTransform(), Vec2(400, 800), Vec2(80, 80), "Wallet");
        SceneObject& o = SceneObject::Create("Money flight", &canvas_->GetTransform());
        o.Add<UiRect>().SetSize(Vec2(10, 10));
        effect_ = &o.Add<UiParticleEffect>();
        effect_->attractor = &wallet_->GetTransform();
        // A particle waits 0.2 s and is then pulled for 0.5 s, so it arrives 0.7 s after its
        // burst. The arrival times expected below rest on this sum.
        effect_->attractDelay = 0.2f;
        effect_->attractDuration = 0.5f;
        effect_->onParticleArrived.Add(this, [this] { arrivals_.push_back(Time::Now()); });
        effect_->onLastParticleArrived.Add(this, [this] { ++lastArrivals_; });
        RunFrames(1);
    }
    Canvas* canvas_ = nullptr;
    SceneObject* wallet_ = nullptr;
    UiParticleEffect* effect_ = nullptr;
    std::vector<float> arrivals_;
    int lastArrivals_ = 0;
};

TEST_F(UiParticleEffectTest, BurstsEmitTheirCountsAtTheirTimes) {
    effect_->attractor = nullptr;
    effect_->lifetime = 5.0f;
    effect_->bursts = {{0.0f, 3}, {0.5f, 2}, {1.0f, 4}};
    effect_->Play();
    EXPECT_EQ(effect_->AliveCount(), 3) << "a burst at 0 s comes with the play";
    // The checks fall at 0.45, 0.55 and 1.05 s, just before and after the bursts at 0.5 and 1.0 s,
    // giving 3, 3 + 2 = 5 and 5 + 4 = 9.
    RunSeconds(0.45);
    EXPECT_EQ(effect_->AliveCount(), 3);
    RunSeconds(0.1);
    EXPECT_EQ(effect_->AliveCount(), 5);
    RunSeconds(0.5);
    EXPECT_EQ(effect_->AliveCount(), 9);
    EXPECT_EQ(effect_->EmittedSincePlay(), 9);
    // This leads to about 7 s. The last burst, at 1 s with a lifetime of 5 s, is gone by 6 s.
    RunSeconds(6.0);
    EXPECT_EQ(effect_->AliveCount(), 0) << "without an attractor particles end with their lifetime";
    EXPECT_FALSE(effect_->IsPlaying());
}

TEST_F(UiParticleEffectTest, EveryParticleArrivesAtTheAttractorAndTheLastIsTold) {
    // One particle every 0.05 s, as a money flight of five coins does.
    for (int i = 0; i < 5; ++i)
        effect_->SetBurst(i, 0.05f * float(i), 1);
    float start = Time::Now();
    effect_->Play();
    // The fifth burst comes at 0.2 s and arrives at 0.9 s, so 2 s leave ample time for all five.
    RunSeconds(2.0);
    ASSERT_EQ(arrivals_.size(), 5u);
    for (size_t i = 0; i < arrivals_.size(); ++i) {
        // Each arrives delay + duration after its own burst, to within a frame.
        float expected = start + 0.05f * float(i) + 0.7f;
        EXPECT_NEAR(arrivals_[i], expected, 1.5f / 60.0f) << "particle " << i;
    }
    // Told once for the whole play, not once for each particle that happens to be the only one in
    // flight.
    EXPECT_EQ(lastArrivals_, 1);
    EXPECT_FALSE(effect_->IsPlaying());
}

TEST_F(UiParticleEffectTest, ParticlesStartAtTheFollowedEmitterAndEndAtTheMovingAttractor) {
    SceneObject& ragdollIcon = MakeBox(canvas_->GetTransform(), Vec2(-300, -500), Vec2(10, 10), "Start");
    effect_->FollowTransform(&ragdollIcon.GetTransform());
    effect_->bursts = {{0.0f, 1}};
    effect_->speedRange = Vec2(0.0f);  // no free flight: the path is the pull alone
    EXPECT_EQ(effect_->EmitterScreenPoint(), Vec2(270 - 150, 480 - 250));
    effect_->Play();
    // At 0.35 s the 0.2 s delay is over and the pull is 0.15 s into its 0.5 s, so the target moves
    // in mid-flight.
    RunSeconds(0.35);
    // The wallet moves while the particle is on its way; the particle still reaches it.
    wallet_->Get<UiRect>()->SetAnchoredPosition(Vec2(-400, 800));
    RunSeconds(1.0);
    EXPECT_EQ(arrivals_.size(), 1u);
}

TEST_F(UiParticleEffectTest, SetBurstOverwritesOrAppendsAndThePoolCapsABurst) {
    effect_->bursts = {{0.0f, 5}, {0.2f, 5}, {0.3f, 5}};
    effect_->SetBurst(0, 0.0f, 1);
    // Index 4 lies past the three bursts there are, so the list grows to five and the gap at index
    // 3 is filled with a burst of count 0, which emits nothing.
    effect_->SetBurst(4, 0.4f, 2);
    ASSERT_EQ(effect_->bursts.size(), 5u);
    EXPECT_EQ(effect_->bursts[0].count, 1);
    EXPECT_EQ(effect_->bursts[1].count, 5) << "bursts beyond the ones set keep what they had";
    EXPECT_EQ(effect_->bursts[3].count, 0);
    EXPECT_EQ(effect_->bursts[4].count, 2);

    // More than the pool holds: the burst is cut to maxParticles and a message is logged. The case
    // needs a maxParticles below 100.
    effect_->bursts = {{0.0f, 100}};
    effect_->Play();
    EXPECT_EQ(effect_->AliveCount(), effect_->maxParticles);
    EXPECT_TRUE(log_->Contains("raise maxParticles"));
}

TEST_F(UiParticleEffectTest, ActivatingAndPlayingInOneFrameStartsOnce) {
    effect_->playOnEnable = true;
    effect_->attractor = nullptr;
    effect_->bursts = {{0.0f, 4}};
    SceneObject& o = effect_->GetObject();
    o.SetActive(false);
    o.SetActive(true);
    // Enabling has already asked for a play in this frame, so this call must not emit the burst at
    // 0 s again: 4 particles, not 8.
    effect_->Play();
    EXPECT_EQ(effect_->AliveCount(), 4);
    RunFrames(1);
    effect_->Play();  // a later play restarts the timeline; particles in flight go on
    EXPECT_EQ(effect_->AliveCount(), 8);
    // Deactivating drops the particles at once, without a frame in between.
    o.SetActive(false);
    EXPECT_EQ(effect_->AliveCount(), 0);
}

TEST_F(UiParticleEffectTest, ReplayingFromTheArrivalHandlerIsSafe) {
    effect_->bursts = {{0.0f, 3}};
    int replays = 0;
    // Play is called from inside the effect's own event, and its burst at 0 s adds particles right
    // there. The listener is added under &replays, beside the fixture's own under this.
    effect_->onLastParticleArrived.Add(&replays, [&] {
        if (replays++ < 2)
            effect_->Play();
    });
    effect_->Play();
    // Three rounds of 0.7 s take about 2.1 s, so 3 s cover them.
    RunSeconds(3.0);
    // Three from the first play, then two replays of three each.
    EXPECT_EQ(arrivals_.size(), 9u);
}

TEST_F(UiParticleEffectTest, ParticlesLeaveTheGamesRandomSequenceAlone) {
    Random reference(12345);  // the fixture's engine seed
    effect_->bursts = {{0.0f, 20}};
    effect_->Play();
    RunFrames(5);
    // Equal first values mean that nothing has drawn from the engine's generator so far. A single
    // draw for one of the 20 particles would shift the sequence and break this.
    EXPECT_EQ(GetEngine().GetRandom().NextBits(), reference.NextBits());
}

}  // namespace
}  // namespace ty::testing
