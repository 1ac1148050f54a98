/*
 * Exercises two scale effects that depend on the game manager: a counter that bounces when
 * OnCollectCoin is raised, and an object that grows while a level is played and then drops its
 * component. The manager is created and run for one frame in SetUp, before either effect exists.
 * Raising the event acts at once, so the tests read the scale straight afterwards without running
 * a frame.
 */
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/Template/ExpandByTime.h"
#include "game/Template/GameManager.h"
#include "game/Template/ScaleUpOnCoinCollect.h"
#include "support/EngineTest.h"

namespace {

class CoinAndGrowthTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        gm = &ty::SceneObject::Create("game manager").Add<GameManager>();
        RunFrames(1);  // the manager settles on its main menu first
    }
    // A bounce's first step comes at once, at the last frame's pace.
    static constexpr float kFirstStep = 0.1f + kFrame * 6.0f;
    GameManager* gm = nullptr;
};

TEST_F(CoinAndGrowthTest, ACoinBouncesTheCounterOnceAtATime) {
    ty::SceneObject& counter = ty::SceneObject::Create("counter");
    ScaleUpOnCoinCollect& bounce = counter.Add<ScaleUpOnCoinCollect>();
    // Has to match the 6.0f inside kFirstStep, which adds one frame at this speed to the starting
    // scale of 0.1.
    bounce.scaleSpeed = 6.0f;
    RunFrames(1);

    GameManager::OnCollectCoin.Raise();
    EXPECT_NEAR(counter.GetTransform().LocalScale().x, kFirstStep, 1e-5f) << "a bounce starts small";
    RunFrames(10);
    const float midway = counter.GetTransform().LocalScale().x;
    ASSERT_GT(midway, 0.1f);
    GameManager::OnCollectCoin.Raise();
    // No frame runs between the two reads, so exact equality is right; a restart would have
    // dropped the scale back to kFirstStep.
    EXPECT_EQ(counter.GetTransform().LocalScale().x, midway) << "a second coin does not restart it";

    float peak = midway;
    // Samples every frame because the peak is passed on the way; at the end the scale is back at
    // 1.
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        peak = std::max(peak, counter.GetTransform().LocalScale().x);
    }
    EXPECT_GE(peak, 1.5f);
    EXPECT_EQ(counter.GetTransform().LocalScale(), ty::Vec3(1.0f));
    // The cleared coro goes with accepting coins again, which the last raise confirms.
    EXPECT_FALSE(bounce.coro);

    GameManager::OnCollectCoin.Raise();
    EXPECT_NEAR(counter.GetTransform().LocalScale().x, kFirstStep, 1e-5f) << "the next coin bounces again";
}

TEST_F(CoinAndGrowthTest, ABounceCutShortDoesNotBlockTheNext) {
    ty::SceneObject& counter = ty::SceneObject::Create("counter");
    ScaleUpOnCoinCollect& bounce = counter.Add<ScaleUpOnCoinCollect>();
    bounce.scaleSpeed = 6.0f;
    RunFrames(1);
    GameManager::OnCollectCoin.Raise();
    RunFrames(5);
    // Hides the counter in mid-bounce. If the bounce still counted as running afterwards, the
    // third coin would be ignored.
    counter.SetActive(false);
    GameManager::OnCollectCoin.Raise();  // not listening while hidden
    counter.SetActive(true);
    // Put back to 1 by hand, so that kFirstStep can only come from a new bounce and not from a
    // leftover scale.
    counter.GetTransform().SetLocalScale(ty::Vec3(1.0f));
    GameManager::OnCollectCoin.Raise();
    EXPECT_NEAR(counter.GetTransform().LocalScale().x, kFirstStep, 1e-5f);
}

TEST_F(CoinAndGrowthTest, GrowsDuringPlayAndThenRemovesItself) {
    struct Case {
        const char* name;
        ty::Vec3 startScale;
        bool playing;
        int framesBeforeGone;  // -1: still there after a second
    };
    // One axis is enough to finish: (3, 1, 1) ends at once although y and z are below 2. Growing
    // from 1 to 2 at 1 per second takes 50 frames.
    const Case cases[] = {
        {"already at its maximum", ty::Vec3(2.0f), true, 1},
        {"beyond its maximum on x", ty::Vec3(3.0f, 1.0f, 1.0f), true, 1},
        {"grows one unit at one unit a second", ty::Vec3(1.0f), true, 50},
        {"waits while no level is played", ty::Vec3(1.0f), false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.playing)
            gm->StartGame();
        else
            gm->gameOver = true;
        ty::SceneObject& o = ty::SceneObject::Create("grower");
        o.GetTransform().SetLocalScale(c.startScale);
        ExpandByTime& e = o.Add<ExpandByTime>();
        e.growSpeed = 1.0f;
        e.maxScale = ty::Vec3(2.0f);
        // Turns false once the component is destroyed, so the loop can watch for that without
        // touching a dead object.
        const ty::Ref<ExpandByTime> alive = &e;
        int frames = 0;
        // Sixty frames leave room beyond the 50 needed, and end the wait for the case that never
        // finishes.
        while (alive && frames < 60) {
            RunFrames(1);
            ++frames;
        }
        if (c.framesBeforeGone < 0) {
            EXPECT_TRUE(alive);
            EXPECT_EQ(o.GetTransform().LocalScale(), c.startScale);
        } else {
            EXPECT_FALSE(alive);
            EXPECT_NEAR(frames, c.framesBeforeGone, 2);
            EXPECT_TRUE(o.IsActive()) << "the object stays";
        }
        ty::Destroy(o);
        RunFrames(1);
    }
}

}  // namespace
