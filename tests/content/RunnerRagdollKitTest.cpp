// The ragdoll kit at work in the runner level: slow motion, the swaps for ragdoll copies, the kick, the
// dismount of the crates and the rider's obstacle handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "content/RunnerSceneRules.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"
#include "game/LevelKit/MovingPlatform.h"
#include "game/RagdollKit/ActivateRagdoll.h"
#include "game/RagdollKit/Dismount.h"
#include "game/RagdollKit/NotKinematicOnCollision.h"
#include "game/RagdollKit/ObstacleHandler.h"
#include "game/RagdollKit/RagdollActivator.h"
#include "game/RagdollKit/RagdollBones.h"
#include "game/RagdollKit/SlowMotionEffect.h"
#include "support/RunnerLevelFixture.h"

namespace {

using runner_test::RunnerLevelFixture;
using namespace content::RunnerLayout;

class RunnerRagdollKit : public RunnerLevelFixture {
  protected:
    void SetUp() override {
        RunnerLevelFixture::SetUp();
        ObstacleHandler::OnHitObstacle.Add(this, [this] { ++hits_; });
    }
    void TearDown() override {
        ObstacleHandler::OnHitObstacle.Remove(this);
        ty::Time::SetScale(1.0f);
        ty::Time::SetPhysicsStep(0.02f);
        RunnerLevelFixture::TearDown();
    }
    void RunToTheBar() {
        StartLevel();
        ASSERT_TRUE(RunUntil([this] { return hits_ > 0; }, 12.0));
    }
    // Frames of real time until the slow motion is over.
    int FramesUntilFullSpeed() {
        int frames = 0;
        while (SlowMotionEffect::Instance->isPlaying && frames < 1000) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
    ty::SceneObject& Rider() { return *Named("Rider"); }
    int hits_ = 0;
};

TEST_F(RunnerRagdollKit, SlowMotionAskedTwiceRunsOnce) {
    StartLevel();
    SlowMotionEffect& slow = *SlowMotionEffect::Instance;
    std::vector<int> lengths;
    for (int calls : {1, 2}) {
        for (int i = 0; i < calls; ++i)
            slow.SlowMotion();
        EXPECT_TRUE(slow.isPlaying);
        EXPECT_FLOAT_EQ(ty::Time::Scale(), slow.slowDownFactor);
        EXPECT_FLOAT_EQ(ty::Time::PhysicsStep(), slow.slowDownFactor * 0.02f);
        // Held, then eased back: the scale never drops again on the way.
        float last = 0.0f;
        int frames = 0;
        while (slow.isPlaying && frames < 1000) {
            if (frames == 30 && calls == 2)
                slow.SlowMotion();  // asking again part-way changes nothing either
            EXPECT_GE(ty::Time::Scale(), last - 1e-6f);
            last = ty::Time::Scale();
            RunFrames(1);
            ++frames;
        }
        lengths.push_back(frames);
        EXPECT_FLOAT_EQ(ty::Time::Scale(), 1.0f);
        EXPECT_FLOAT_EQ(ty::Time::PhysicsStep(), 0.02f);
    }
    EXPECT_EQ(lengths[0], lengths[1]);
    // Held for `duration` real seconds and eased back over as long again, at 60 frames a second.
    EXPECT_NEAR(lengths[0], 60.0f * (slow.duration + slow.duration * (1.0f - slow.slowDownFactor)), 3.0f);
}

TEST_F(RunnerRagdollKit, SlowMotionEndsWhenItsObjectGoesAway) {
    StartLevel();
    SlowMotionEffect::Instance->SlowMotion();
    RunFrames(5);
    ASSERT_LT(ty::Time::Scale(), 1.0f);
    SlowMotionEffect::Instance->GetObject().SetActive(false);
    EXPECT_FLOAT_EQ(ty::Time::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(ty::Time::PhysicsStep(), 0.02f);
}

TEST_F(RunnerRagdollKit, TheBarThrowsTheBoardAndSlowsTheGame) {
    RunToTheBar();
    EXPECT_EQ(hits_, 1);
    auto* board = Named("Runner board")->Get<ty::RigidBody>();
    EXPECT_FALSE(board->IsKinematic());
    EXPECT_TRUE(SlowMotionEffect::Instance->isPlaying);
    EXPECT_LT(ty::Time::Scale(), 1.0f);
    // Thrown up over the bar it ran into, and on down the track.
    float highest = 0.0f;
    RunUntil(
        [&] {
            highest = std::max(highest, board->GetTransform().Position().y);
            return false;
        },
        0.6);
    EXPECT_GT(highest, 0.4f);
    EXPECT_GT(board->GetTransform().Position().z, kFinishBar + 0.5f);
}

TEST_F(RunnerRagdollKit, TheCratesFallFreeAtTheBarAndTheDismountGoes) {
    StartLevel();
    ty::SceneObject& board = *Named("Runner board");
    std::vector<ty::RigidBody*> crates;
    for (ty::Transform* child : board.GetTransform().Children()) {
        if (child->GetObject().Name() == "Crate")
            crates.push_back(child->GetObject().Get<ty::RigidBody>());
    }
    ASSERT_EQ(crates.size(), 2u);
    ASSERT_NE(board.Get<Dismount>(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return hits_ > 0; }, 12.0));
    RunFrames(2);
    EXPECT_EQ(board.Get<Dismount>(), nullptr);
    for (ty::RigidBody* crate : crates) {
        EXPECT_FALSE(crate->IsKinematic());
        EXPECT_EQ(crate->GetTransform().Parent(), nullptr);
    }
    // Knocked about by the thrown board, they come to rest where they fell while the board flies on.
    RunSeconds(4.0);
    const ty::Vec3 boardAt = board.GetTransform().Position();
    for (ty::RigidBody* crate : crates) {
        EXPECT_LT(glm::length(crate->Velocity()), 0.2f);
        EXPECT_LT(crate->GetTransform().Position().y, 1.5f);
        EXPECT_GT(glm::distance(crate->GetTransform().Position(), boardAt), 1.0f);
    }
}

TEST_F(RunnerRagdollKit, TheRiderBecomesAKickedRagdollInItsPose) {
    RunToTheBar();
    ActivateRagdoll& spawner = *ActivateRagdoll::Instance;
    ASSERT_EQ(spawner.lastRagdolls.size(), 1u);
    ty::SceneObject& copy = *spawner.lastRagdolls[0];
    EXPECT_TRUE(copy.IsActiveInTree());
    EXPECT_FALSE(Rider().IsActive());
    EXPECT_FALSE(copy.Get<ty::Puppet>()->IsAlive());
    RagdollBones& kick = The<RagdollBones>();
    ASSERT_GE(kick.LastKicked(), 0);
    RunPhysicsSteps(1);
    // The kicked bone flies on down the track (the kick goes against its object's forward, which faces back).
    EXPECT_GT(kick.bones[size_t(kick.LastKicked())]->Velocity().z, 20.0f);
    // The whole figure is launched, harder for a higher count.
    RunPhysicsSteps(2);
    const content::RunnerLaunch& launch = The<content::RunnerLaunch>();
    const float expected =
        launch.launch.z + launch.launchPerCount.z * float(The<content::RunnerCount>().count);
    ty::Vec3 sum(0.0f);
    float mass = 0.0f;
    for (const auto& bone : kick.bones) {
        sum += bone->Velocity() * bone->Mass();
        mass += bone->Mass();
    }
    EXPECT_GT(sum.z / mass, expected);
    EXPECT_GT(sum.y / mass, launch.launch.y * 0.5f);
}

TEST_F(RunnerRagdollKit, PreparingTheLevelEmptiesTheRagdollListHoweverLong) {
    StartLevel();
    ActivateRagdoll& spawner = *ActivateRagdoll::Instance;
    for (int count : {1, 3}) {
        std::vector<ty::Ref<ty::SceneObject>> copies;
        for (int i = 0; i < count; ++i)
            copies.emplace_back(spawner.SpawnRagdoll(Rider().GetTransform()));
        ASSERT_EQ(spawner.lastRagdolls.size(), size_t(count));
        GameManager::OnPrepareLevel.Raise();
        EXPECT_TRUE(spawner.lastRagdolls.empty());
        RunFrames(1);
        for (const auto& c : copies)
            EXPECT_FALSE(c) << "a copy outlived the preparation";
        // The obstacle handler shows the rider again.
        EXPECT_TRUE(Rider().IsActive());
    }
}

TEST_F(RunnerRagdollKit, FallingOffSwapsTheRiderForARagdollUntilTheLevelIsPrepared) {
    StartLevel();
    // The platform holds still towards +x; the board is steered to the other edge.
    The<MovingPlatform>().SetEnabled(false);
    HoldPlatformAt(2.5f);
    Drag(40.0f, 40);
    ASSERT_TRUE(RunUntil([] { return Game().GameOverCanvas->IsActive(); }, 10.0));
    RagdollActivator& activator = *RagdollActivator::Instance;
    ASSERT_TRUE(activator.tmpRagdoll);
    EXPECT_TRUE(activator.tmpRagdoll->IsActiveInTree());
    EXPECT_FALSE(Rider().IsActive());
    ty::Ref<ty::SceneObject> copy = activator.tmpRagdoll;
    Game().PlayAgain();
    RunFrames(1);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(Rider().IsActive());
    EXPECT_NEAR(Named("Runner path")->GetTransform().Position().z, 0.0f, 1e-4f);
}

TEST_F(RunnerRagdollKit, ASecondRagdollActivatorRemovesItself) {
    StartLevel();
    ty::SceneObject& extra = ty::SceneObject::Create("Second activator");
    extra.Add<RagdollActivator>();
    RunFrames(1);
    EXPECT_EQ(Named("Second activator"), nullptr);
    EXPECT_EQ(RagdollActivator::Instance->GetObject().Name(), "Ragdoll keepers");
}

TEST_F(RunnerRagdollKit, TheObstacleHandlerLosesTheLevelOnItsFailLayer) {
    StartLevel();
    ObstacleHandler& handler = The<ObstacleHandler>();
    // The bar counts as a fail layer instead of an obstacle.
    handler.failLayer = handler.obstacleLayer;
    handler.obstacleLayer = 0;
    ASSERT_TRUE(RunUntil([] { return Game().gameOver; }, 12.0));
    EXPECT_EQ(hits_, 0);
    EXPECT_TRUE(Game().GameOverCanvas->IsActive());
    EXPECT_NE(RagdollActivator::Instance->tmpRagdoll.Get(), nullptr);
}

}  // namespace
