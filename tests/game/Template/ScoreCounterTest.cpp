/*
 * Checks that a score counter clears itself when a level is prepared and adds points only while a
 * level is being played. The counter listens to a static event of the game manager, so it is
 * enabled before the manager's first frame raises that event.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/Template/GameManager.h"
#include "game/Template/ScoreCounter.h"
#include "support/EngineTest.h"

namespace {

class ScoreCounterTest : public ty::testing::EngineTest {};

TEST_F(ScoreCounterTest, ClearsOnPrepareAndCountsOnlyDuringPlay) {
    ty::SceneObject& o = ty::SceneObject::Create("score counter");
    o.SetActive(false);
    ScoreCounter& counter = o.Add<ScoreCounter>();
    ty::TextLabel& label = ty::SceneObject::Create("score").Add<ty::TextLabel>();
    counter.scoreText = &label;
    ty::SceneObject& extra = ty::SceneObject::Create("near miss");
    counter.extraScore.push_back(&extra);
    o.SetActive(true);
    // Enabled twice over: still one subscription.
    counter.SetEnabled(false);
    counter.SetEnabled(true);
    // Repeats by hand what enabling has just done; a handler added without a check would now be
    // counted twice.
    counter.OnEnabled();
    EXPECT_EQ(GameManager::OnPrepareLevel.HandlerCount(), 1u);

    GameManager& gm = ty::SceneObject::Create("game manager").Add<GameManager>();
    // The label is hidden and old values are set, so the checks below pass only if the prepare
    // resets them.
    label.GetObject().SetActive(false);
    counter.score = 8;
    counter.nearMissMulti = 2;
    label.SetText("8");
    RunFrames(1);  // the main menu prepares the level
    EXPECT_EQ(counter.score, 0);
    EXPECT_EQ(counter.nearMissMulti, 0);
    EXPECT_EQ(label.Text(), "");
    EXPECT_TRUE(label.GetObject().IsActive());
    EXPECT_FALSE(extra.IsActive());
    EXPECT_EQ(counter.game.Get(), &gm);

    counter.AddScore(3);
    EXPECT_EQ(counter.score, 0) << "no level is being played";
    gm.StartGame();
    counter.AddScore(3);
    counter.AddScore(4);
    // The 3 added before StartGame was dropped, not saved up; otherwise the score would be 10.
    EXPECT_EQ(counter.score, 7);
    EXPECT_EQ(label.Text(), "7");
}

}  // namespace
