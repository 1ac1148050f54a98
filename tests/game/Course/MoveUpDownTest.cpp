// Pistons: staggered endless strokes, and a trigger that shoves without hurting.
#include "game/Course/MoveUpDown.h"

#include <vector>

#include "engine/tween/TweenSystem.h"
#include "game/Course/ObstaclePartRelay.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::MoveUpDown;

class MoveUpDownTest : public ObstacleTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        ObstacleTest::AddSystems(engine);
        engine.AddSystem<ty::TweenSystem>();
    }

    // A trigger box at the origin with `count` pistons below it, each aimed 0.7 m up.
    MoveUpDown& MakePistons(int count) {
        ty::SceneObject& root = ty::SceneObject::Create("pistons");
        root.SetActive(false);
        root.SetLayer(content::CourseLayer::Obstacle);
        auto& zone = root.Add<ty::BoxCollider>();
        zone.SetSize(Vec3(1, 1, 2));
        zone.SetTrigger(true);
        root.Add<ty::RigidBody>().SetKinematic(true);
        MoveUpDown& pistons = root.Add<MoveUpDown>();
        for (int i = 0; i < count; ++i) {
            ty::SceneObject& piston = ty::SceneObject::Create("piston", &root.GetTransform());
            piston.GetTransform().SetLocalPosition(Vec3(0, -3, float(i)));
            piston.Add<ty::BoxCollider>().SetSize(Vec3(0.3f));
            piston.Add<ty::RigidBody>().SetKinematic(true);
            piston.Add<KestroGames::Tumbleyard::ObstaclePartRelay>();
            ty::SceneObject& target = ty::SceneObject::Create("target", &root.GetTransform());
            target.GetTransform().SetLocalPosition(Vec3(0, -2.3f, float(i)));
            pistons.movingObjects.emplace_back(&piston.GetTransform());
            pistons.targetPositions.emplace_back(&target.GetTransform());
        }
        pistons.speed = 0.5f;
        pistons.hitForce = 2.0f;
        pistons.damage = 1.0f;
        root.SetActive(true);
        return pistons;
    }
};

TEST_F(MoveUpDownTest, EachPistonStartsATenthOfASecondAfterTheOneBeforeAndGoesOnForever) {
    MoveUpDown& pistons = MakePistons(2);
    EXPECT_TRUE(pistons.soundForcedOff);
    float firstMoved[2] = {-1.0f, -1.0f};
    int returns[2] = {0, 0};
    float previous[2] = {-3.0f, -3.0f};
    bool rising[2] = {false, false};
    for (int frame = 0; frame < 240; ++frame) {  // four seconds: two whole strokes and back
        RunFrames(1);
        for (int i = 0; i < 2; ++i) {
            const float y = pistons.movingObjects[size_t(i)]->LocalPosition().y;
            if (firstMoved[i] < 0.0f && y > -3.0f + 1e-4f)
                firstMoved[i] = ty::Time::Now();
            if (rising[i] && y < previous[i] - 0.05f)
                ++returns[i];
            rising[i] = y > previous[i] + 1e-4f ? true : (y < previous[i] - 0.05f ? false : rising[i]);
            previous[i] = y;
        }
    }
    const float frame = 1.0f / 60.0f;
    // The strokes are set up on the hazard's first frame, so the first is seen a frame or two after 0.1 s.
    EXPECT_GE(firstMoved[0], 0.1f);
    EXPECT_LE(firstMoved[0], 0.1f + 2.0f * frame + 1e-3f);
    EXPECT_NEAR(firstMoved[1] - firstMoved[0], 0.1f, 1e-3f);
    // A stroke is a second out and back: four seconds see about four of them, not just one.
    EXPECT_GE(returns[0], 3);
    EXPECT_GE(returns[1], 3);
}

TEST_F(MoveUpDownTest, EveryStrokeSoundsHalfWayOutAndStaggeredPistonsShareOneSound) {
    // Strokes of 0.5 s out and 0.5 s back: the first piston sounds 0.1 + 0.25 s in, then every second.
    // The second piston's half-way mark comes 0.1 s after the first's, inside the quarter-second gap
    // forced sounds keep, so a pair sounds no more often than one piston.
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        Restart();
        content::DefineCourseLayers();
        MoveUpDown& pistons = MakePistons(count);
        GiveSounds(pistons, 4, 0.05);
        // The sounds are 0.05 s long, so every start shows as a source going from quiet to playing.
        std::vector<float> sounds;
        std::vector<bool> playing(pistons.audioSource.size(), false);
        while (ty::Time::Now() < 3.0f) {
            RunFrames(1);
            int started = 0;
            for (size_t i = 0; i < playing.size(); ++i) {
                const bool now = pistons.audioSource[i]->IsPlaying();
                started += now && !playing[i] ? 1 : 0;
                playing[i] = now;
            }
            EXPECT_LE(started, 1) << "two sounds in one frame";
            if (started > 0)
                sounds.push_back(ty::Time::Now());
        }
        ASSERT_EQ(sounds.size(), 3u);
        const float frame = 1.0f / 60.0f;
        EXPECT_GE(sounds[0], 0.35f - 1e-3f);
        EXPECT_LE(sounds[0], 0.35f + 3.0f * frame);
        EXPECT_NEAR(sounds[1] - sounds[0], 1.0f, frame + 1e-3f);
        EXPECT_NEAR(sounds[2] - sounds[1], 1.0f, frame + 1e-3f);
    }
}

TEST_F(MoveUpDownTest, AFigureRestingInTheTriggerIsShovedEveryStepAndNotHurt) {
    MakeCoinPool();
    MakeFigure(Vec3(0, 0, 0), Vec3(0.3f), false);
    hipsSpeed->SetEnabled(false);
    hips->SetVelocity(Vec3(0.0f));
    MakePistons(1);
    RunPhysicsSteps(2);
    Vec3 last = hips->Velocity();
    for (int i = 0; i < 40; ++i) {
        RunPhysicsSteps(1);
        const Vec3 now = hips->Velocity();
        // Along forceDirection (+z), every step.
        EXPECT_GT(now.z - last.z, 1e-3f) << i;
        EXPECT_NEAR(now.x - last.x, 0.0f, 1e-4f);
        last = now;
    }
    EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f);
    EXPECT_EQ(ActiveCoins(), 0);
}

}  // namespace
}  // namespace obstacle_testing
