/*
 * Runs particle effects through engine frames and checks what they emit, how long they play and
 * how particles move. MakeEffect builds an effect on an inactive object and then activates it, and
 * Bursts supplies settings whose long lifetime makes the alive count equal the number emitted.
 * Emission happens in a frame, so the tests run at least one before counting new particles. The
 * last test covers LineRenderer points instead.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SceneGraphics.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class ParticleEffectTest : public testing::EngineTest {
  protected:
    void AddSystems(Engine& engine) override { engine.AddSystem<SceneGraphics>(); }

    // Takes the settings by value, so a test can make several effects from one object.
    ParticleEffect& MakeEffect(ParticleSettings s, bool playOnEnable = true) {
        // Configured while inactive, as a template would be, so OnEnabled sees the settings.
        auto& o = SceneObject::Create("sparks");
        o.SetActive(false);
        auto& e = o.Add<ParticleEffect>(std::move(s));
        e.playOnEnable = playOnEnable;
        o.SetActive(true);
        return e;
    }
};

ParticleSettings Bursts(std::vector<ParticleBurst> bursts, float duration = 1.0f) {
    ParticleSettings s;
    s.bursts = std::move(bursts);
    s.duration = duration;
    s.lifetimeMin = s.lifetimeMax = 10.0f;  // nothing dies, so counts are emissions
    return s;
}

TEST_F(ParticleEffectTest, BurstsEmitTheirCountAtTheirTimes) {
    struct Case {
        std::vector<ParticleBurst> bursts;
        float seconds;
        int alive;
    } cases[] = {
        {{{0.0f, 12}}, 0.01f, 12},
        {{{0.0f, 5}, {0.5f, 7}}, 0.4f, 5},
        {{{0.0f, 5}, {0.5f, 7}}, 0.6f, 12},
        {{{0.25f, 3}, {0.5f, 4}, {1.0f, 6}}, 2.0f, 13},  // a burst at the end of the cycle still fires
        {{{1.5f, 9}}, 3.0f, 0},                          // outside the cycle: never
    };
    for (const Case& c : cases) {
        auto& e = MakeEffect(Bursts(c.bursts));
        RunSeconds(c.seconds);
        EXPECT_EQ(e.AliveCount(), c.alive) << "after " << c.seconds << " s";
        // Removes this case's effect, and the extra frame lets the removal finish before the next
        // case starts.
        Destroy(e.GetObject());
        RunFrames(1);
    }
}

TEST_F(ParticleEffectTest, LoopingRepeatsBurstsEveryCycleAndPoolCaps) {
    ParticleSettings s = Bursts({{0.0f, 10}}, 0.5f);
    s.looping = true;
    // Bursts fall at 0, 0.5 and 1.0 s. The checks come at 0.45, 0.55 and 1.05 s, where uncapped
    // counts would be 10, 20 and 30; the pool stops the last at 25.
    s.maxParticles = 25;
    auto& e = MakeEffect(s);
    RunSeconds(0.45);
    EXPECT_EQ(e.AliveCount(), 10);
    RunSeconds(0.1);
    EXPECT_EQ(e.AliveCount(), 20);
    RunSeconds(0.5);
    EXPECT_EQ(e.AliveCount(), 25) << "the pool of maxParticles caps emission";
    // A full pool does not end a looping effect.
    EXPECT_TRUE(e.IsEmitting());
}

TEST_F(ParticleEffectTest, PlayStopAndIsPlayingFollowLifetimes) {
    ParticleSettings s = Bursts({{0.0f, 4}}, 0.2f);
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    auto& e = MakeEffect(s, false);
    RunFrames(2);
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_EQ(e.AliveCount(), 0) << "not played on enable";

    e.Play();
    RunFrames(1);
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_EQ(e.AliveCount(), 4);
    // Emission lasts 0.2 s and a particle 0.5 s. At about 0.3 s the effect has stopped emitting
    // but its particles live; at about 0.6 s they are gone too, and playing ends.
    RunSeconds(0.3);
    EXPECT_FALSE(e.IsEmitting());
    EXPECT_TRUE(e.IsPlaying()) << "particles still alive";
    RunSeconds(0.3);
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_EQ(e.AliveCount(), 0);

    // Play again fires the bursts again; Stop(clear) ends everything at once.
    e.Play();
    RunFrames(1);
    EXPECT_EQ(e.AliveCount(), 4);
    e.Stop(true);
    EXPECT_FALSE(e.IsPlaying());

    // Stop without clear lets particles fly on but emits nothing more.
    ParticleSettings rate = Bursts({}, 1.0f);
    rate.ratePerSecond = 60.0f;
    rate.looping = true;
    auto& stream = MakeEffect(rate);
    RunSeconds(0.5);
    int before = stream.AliveCount();
    // 60 per second for 0.5 s gives 30, with two either way for where the frames fall.
    EXPECT_NEAR(before, 30, 2);
    stream.Stop();
    RunSeconds(0.5);
    // Equal counts show that nothing was added and, with lifetimes of 10 s, that Stop removed
    // nothing.
    EXPECT_EQ(stream.AliveCount(), before);
}

TEST_F(ParticleEffectTest, DeactivatingClearsAndActivatingPlaysAgain) {
    auto& e = MakeEffect(Bursts({{0.0f, 6}}));
    RunFrames(1);
    EXPECT_EQ(e.AliveCount(), 6);
    e.GetObject().SetActive(false);
    // No frame runs in between: deactivating has to clear the particles at once.
    EXPECT_EQ(e.AliveCount(), 0);
    e.GetObject().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(e.AliveCount(), 6);
}

TEST_F(ParticleEffectTest, MotionFollowsSpeedConeGravityAndOverLifeCurves) {
    ParticleSettings s = Bursts({{0.0f, 50}});
    s.speedMin = s.speedMax = 2.0f;
    // With no spread and a single speed, the particles all fly along Up(), so their positions can
    // be computed from age alone.
    s.coneAngle = 0.0f;
    s.gravity = 0.0f;
    s.sizeStart = 1.0f;
    s.sizeEnd = 0.0f;
    s.colorStart = {1, 0, 0, 1};
    s.colorEnd = {0, 0, 1, 0};
    s.lifetimeMin = s.lifetimeMax = 2.0f;
    auto& e = MakeEffect(s);
    // The effect is active already but has emitted nothing before its first frame, so the burst
    // still starts from this place.
    e.GetTransform().SetPosition({1, 2, 3});
    e.GetTransform().SetEuler({0, 0, -90});  // Up() turns to +x
    RunFrames(1, 0.0f);                      // emits at the emitter
    RunSeconds(1.0);
    // Fatal, since an empty list would pass the loop below without checking anything.
    ASSERT_EQ(e.AliveCount(), 50);
    for (const Particle& p : e.Particles()) {
        EXPECT_NEAR(p.position.x, 1.0f + 2.0f * p.age, 1e-3f);
        EXPECT_NEAR(p.position.y, 2.0f, 1e-3f);
        // Size falls from 1 to 0 over a 2 s life, so a particle aged 1 s measures 0.5; red fades
        // at the same rate.
        EXPECT_NEAR(e.SizeOf(p), 1.0f - p.age / 2.0f, 1e-4f);
        EXPECT_NEAR(e.ColorOf(p).x, 1.0f - p.age / 2.0f, 1e-4f);
    }

    ParticleSettings fall = Bursts({{0.0f, 1}});
    fall.speedMin = fall.speedMax = 0.0f;
    fall.gravity = 1.0f;
    auto& dropper = MakeEffect(fall);
    RunFrames(1, 0.0f);
    // Stepwise Euler integration is off by about g·dt/2 after one second: 0.005 with these 1 ms
    // steps, but 0.08 at 1/60 s, which would exceed the tolerance.
    RunSeconds(1.0, 0.001f);
    ASSERT_EQ(dropper.AliveCount(), 1);
    EXPECT_NEAR(dropper.Particles()[0].position.y, -0.5f * 9.81f, 0.05f);
}

TEST_F(ParticleEffectTest, SameSeedSameParticles) {
    ParticleSettings s = Bursts({{0.0f, 20}});
    s.seed = 77;
    auto& a = MakeEffect(s);
    auto& b = MakeEffect(s);
    RunSeconds(0.5);
    // Fatal, because the loop uses a's count to index b's particles. Positions are then compared
    // exactly, as equal seeds and equal frames must give equal results.
    ASSERT_EQ(a.AliveCount(), b.AliveCount());
    for (int i = 0; i < a.AliveCount(); ++i)
        EXPECT_EQ(a.Particles()[size_t(i)].position, b.Particles()[size_t(i)].position);
}

TEST_F(ParticleEffectTest, LinePointsInObjectSpaceFollowTheObject) {
    auto& line = SceneObject::Create("rope").Add<LineRenderer>();
    line.SetPositions({{0, 0, 0}, {1, 0, 0}});
    line.worldSpace = false;
    line.GetTransform().SetPosition({0, 5, 0});
    EXPECT_EQ(line.WorldPoint(1), Vec3(1, 5, 0));
    // Two points allow indices 0 and 1; writing past them must warn.
    line.SetPosition(3, {0, 0, 0});
    EXPECT_TRUE(log_->Contains("point 3 is outside its 2 points"));
}

}  // namespace
}  // namespace ty
