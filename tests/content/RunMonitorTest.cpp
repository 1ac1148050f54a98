// The run report's own bookkeeping, with a stand-in for the figure's end of a run.
#include "content/RunMonitor.h"

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Course/Obstacle.h"
#include "game/Course/Ragdoll.h"
#include "game/Economy/PlayerMoneyAccount.h"
#include "game/Economy/ProductionManager.h"
#include "game/HighScore.h"
#include "game/SaveLoad/Player.h"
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

TEST_F(RunMonitorTest, MachinePayIsCountedApartFromTheFiguresCoins) {
    auto& player = ty::SceneObject::Create("profile").Add<KestroGames::Player>();
    auto& monitor = ty::SceneObject::Create("Run monitor").Add<RunMonitor>();
    RunFrames(1);
    KestroGames::PlayerMoneyAccount wallet(&player);
    KestroGames::ProductionManager::EarnMoney(wallet, 40.0f);
    player.ChangeMoney(7.0f, true);    // a coin
    player.ChangeMoney(-20.0f, true);  // a purchase
    EXPECT_DOUBLE_EQ(monitor.machinesPaid, 40.0);
    EXPECT_DOUBLE_EQ(monitor.coinsPaid, 7.0);
    EXPECT_DOUBLE_EQ(monitor.Summary().machinesPaid, 40.0);
}

// A hazard that acts on the figure in a physics step (without a counted hit) and takes itself off the
// course in the same frame, as the bomb does.
class GoneAfterItsOneAct : public KestroGames::Tumbleyard::Obstacle {
  public:
    bool actNow = false;
    float LastActionTime() const override { return actedAt_; }
    void OnPhysicsStep() override {
        if (!actNow)
            return;
        actNow = false;
        actedAt_ = ty::Time::Now();
        ty::Destroy(GetObject());
    }

  private:
    float actedAt_ = -1.0f;
};

TEST_F(RunMonitorTest, AHazardsActIsCountedEvenWhenTheHazardIsGoneByTheEndOfThatFrame) {
    // The monitor looks before the hazard acts in each step, as with the bomb's hit in a contact callback.
    auto& monitor = ty::SceneObject::Create("Run monitor").Add<RunMonitor>();
    auto& hazard = ty::SceneObject::Create("one-off").Add<GoneAfterItsOneAct>();
    RunFrames(3);
    hazard.actNow = true;
    // The act comes in the frame's last step; the hazard is freed at the end of the frame.
    RunFrames(1, ty::Time::PhysicsStep());
    RunFrames(2);
    const RunSummary s = monitor.Summary();
    ASSERT_EQ(s.hazardHits.size(), 1u);
    EXPECT_EQ(s.hazardHits[0].kind, "one-off");
    EXPECT_EQ(s.hazardHits[0].hits, 1);
}

}  // namespace
}  // namespace content
