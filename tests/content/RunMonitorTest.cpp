// The run report's own bookkeeping, with a stand-in for the figure's end of a run.
#include "content/RunMonitor.h"

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Course/Ragdoll.h"
#include "game/HighScore.h"
#include "support/EngineTest.h"

namespace content {
namespace {

// Coins are paid in contact callbacks, after a step; a reset clears the score from a timed wait, later in
// the same frame.
ty::Routine PayAfterTheStep(KestroGames::HighScore& score, int coins) {
    co_await ty::NextPhysicsStep();
    score.AddScore(coins);
}

ty::Routine EndTheRunThisFrame(KestroGames::HighScore& score) {
    co_await ty::NextFrame();
    score.ResetScore();
    Ragdoll::OnRagdollReset.Raise();
}

class RunMonitorTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::PhysicsWorld>(); }
};

TEST_F(RunMonitorTest, CoinsPaidInTheFrameThatEndsTheRunCountInItsScore) {
    ty::SceneObject& root = ty::SceneObject::Create("course");
    auto& score = root.Add<KestroGames::HighScore>();
    auto& monitor = ty::SceneObject::Create("Run monitor").Add<RunMonitor>();
    RunFrames(2);
    score.StartRoutine(PayAfterTheStep(score, 3));
    score.StartRoutine(EndTheRunThisFrame(score));
    // One frame of exactly one step: the coins come after the step, the reset later in the same frame.
    RunFrames(1, ty::Time::PhysicsStep());
    ASSERT_EQ(monitor.resets, 1);
    EXPECT_EQ(score.highScore, 3);
    EXPECT_EQ(monitor.bestRunScore, 3) << "the run's last coins are part of its score";
}

}  // namespace
}  // namespace content
