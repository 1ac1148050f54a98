// The runner level played headless from start to staircase: it starts by itself, the path carries the board,
// the gates count once each, the drag steers within the track, the platform swings, and the finish bar sets
// off the throw that ends on a step of the staircase with the level won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/RunnerSceneRules.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/TextLabel.h"
#include "game/LevelKit/LeftRightCharacter.h"
#include "game/LevelKit/LerpMultipleWaypoints.h"
#include "game/LevelKit/LevelEnding.h"
#include "game/LevelKit/MovingPlatform.h"
#include "game/LevelKit/MultiplyGate.h"
#include "game/RagdollKit/ObstacleHandler.h"
#include "support/RunnerLevelFixture.h"

namespace {

using runner_test::RunnerLevelFixture;
using namespace content::RunnerLayout;

class RunnerRun : public RunnerLevelFixture {
  protected:
    void SetUp() override {
        RunnerLevelFixture::SetUp();
        ObstacleHandler::OnHitObstacle.Add(this, [this] { ++hits_; });
    }
    void TearDown() override {
        ObstacleHandler::OnHitObstacle.Remove(this);
        RunnerLevelFixture::TearDown();
    }
    ty::Transform& Board() { return Named("Runner board")->GetTransform(); }
    int hits_ = 0;
};

TEST_F(RunnerRun, IsInTheBuildList) {
    content::RegisterScenes();
    EXPECT_GE(GetEngine().GetScenes().IndexOf(content::kRunnerSceneName), 0);
}

TEST_F(RunnerRun, StartsByItselfAndThePathCarriesTheBoardAtItsSpeed) {
    StartLevel();
    ty::Transform& path = Named("Runner path")->GetTransform();
    const float z0 = path.Position().z;
    RunSeconds(1.0);
    EXPECT_NEAR(path.Position().z - z0, kRunSpeed * 1.0f, kRunSpeed * 0.05f);
    EXPECT_FALSE(The<LerpMultipleWaypoints>().Arrived());
}

TEST_F(RunnerRun, EachGateCountsOnceAndClosesBehindTheRunner) {
    StartLevel();
    ASSERT_TRUE(RunUntil([this] { return Board().Position().z > kGateRowTwo + 1.0f; }, 10.0));
    struct Seen {
        const char* gate;
        const char* label;
        bool passed;
    };
    // Straight down the middle: "+3" in the first row, "-1" in the second.
    const Seen table[] = {{"Gate -2", "-2", false}, {"Gate +3", "+3", true}, {"Gate +1", "+1", false},
                          {"Gate +5", "+5", false}, {"Gate -1", "-1", true}, {"Gate +2", "+2", false}};
    for (const Seen& s : table) {
        ty::SceneObject* gate = Named(s.gate);
        ASSERT_NE(gate, nullptr) << s.gate;
        EXPECT_EQ(gate->Get<MultiplyGate>()->IsOpen(), !s.passed) << s.gate;
        EXPECT_EQ(gate->FindInChildren<ty::TextLabel>(true)->Text(), s.label) << s.gate;
    }
    EXPECT_EQ(The<content::RunnerCount>().count, content::RunnerCount::kStart + 3 - 1);
}

TEST_F(RunnerRun, ADragSteersWithinTheTrackAndRelaxesWhenLetGo) {
    StartLevel();
    // The board steers where it stands; the run down the track is another test's.
    The<LerpMultipleWaypoints>().SetEnabled(false);
    LeftRightCharacter& steering = The<LeftRightCharacter>();
    struct Case {
        float pointsPerFrame;
        int frames;
        float lowest, highest;  // where the board's local x ends up
    };
    // The screen's right is the track's -x: the camera looks down +z.
    const Case table[] = {
        {6.0f, 10, -2.0f, -0.2f},                                          // a short drag right
        {-6.0f, 20, 0.2f, 2.5f},                                           // then back left, past the middle
        {-40.0f, 40, steering.Limit() - 0.01f, steering.Limit() + 1e-3f},  // held to the left edge
    };
    for (const Case& c : table) {
        Drag(c.pointsPerFrame, c.frames);
        RunSeconds(2.0);
        const float x = Board().LocalPosition().x;
        EXPECT_GE(x, c.lowest) << c.pointsPerFrame;
        EXPECT_LE(x, c.highest) << c.pointsPerFrame;
        EXPECT_LT(std::abs(steering.velocity), 0.05f) << "still sliding after the drag " << c.pointsPerFrame;
    }
}

TEST_F(RunnerRun, TheBoardKeepsToTheTrackAndTheSwingingPlatform) {
    StartLevel();
    MovingPlatform& platform = The<MovingPlatform>();
    float lowest = 1e9f, highest = -1e9f, boardLow = 1e9f, boardHigh = -1e9f;
    RunUntil(
        [&] {
            lowest = std::min(lowest, platform.Offset());
            highest = std::max(highest, platform.Offset());
            boardLow = std::min(boardLow, Board().Position().y);
            boardHigh = std::max(boardHigh, Board().Position().y);
            return Board().Position().z > kGapEnd + 2.0f;
        },
        10.0);
    EXPECT_TRUE(The<LeftRightCharacter>().OnTrack());
    EXPECT_GT(Board().Position().z, kGapEnd);
    EXPECT_NEAR(boardLow, 0.0f, 0.02f);
    EXPECT_NEAR(boardHigh, 0.0f, 0.02f);
    // In five seconds the platform has swung to both ends and never past them.
    EXPECT_GE(lowest, -2.5f - 1e-4f);
    EXPECT_LE(highest, 2.5f + 1e-4f);
    EXPECT_GT(highest - lowest, 2.5f);
}

TEST_F(RunnerRun, TheBarThrowsTheRiderOntoAStepThatWinsTheLevel) {
    StartLevel();
    ASSERT_TRUE(RunUntil([this] { return hits_ > 0; }, 12.0));
    EXPECT_EQ(hits_, 1);
    ASSERT_TRUE(RunUntil([] { return Game().LevelwinCanvas->IsActive(); }, 15.0));
    const int multiplier = Game().lvlMultiplier;
    EXPECT_GE(multiplier, 1);
    int won = 0;
    for (const auto& step : The<LevelEnding>().multipls)
        won += step && step->blink && step->multiplyAmount == multiplier;
    EXPECT_GE(won, 1);
    EXPECT_EQ(Named("Multiplier text")->Get<ty::TextLabel>()->Text(), "x" + std::to_string(multiplier));
    EXPECT_EQ(hits_, 1);
}

// The level plays the same way every time: two headless runs end on the same step with the thrown figure's
// parts in the same places.
TEST_F(RunnerRun, TwoRunsEndTheSame) {
    struct Outcome {
        int multiplier = 0;
        std::vector<ty::Vec3> parts;
    };
    Outcome runs[2];
    for (Outcome& run : runs) {
        StartLevel();
        ASSERT_TRUE(RunUntil([] { return Game().LevelwinCanvas->IsActive(); }, 20.0));
        RunSeconds(1.0);
        run.multiplier = Game().lvlMultiplier;
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Layer() == 8 && o->Get<ty::RigidBody>() && o->IsActiveInTree())
                run.parts.push_back(o->GetTransform().Position());
        }
        Restart();
    }
    EXPECT_EQ(runs[0].multiplier, runs[1].multiplier);
    ASSERT_EQ(runs[0].parts.size(), runs[1].parts.size());
    ASSERT_FALSE(runs[0].parts.empty());
    for (size_t i = 0; i < runs[0].parts.size(); ++i)
        EXPECT_EQ(runs[0].parts[i], runs[1].parts[i]) << "part " << i;
}

}  // namespace
