// AnimateToCorner and MoveToCorner: collectible icons that fly into the corner and count a coin.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/Template/AnimateToCorner.h"
#include "game/Template/GameManager.h"
#include "game/Template/MoveToCorner.h"
#include "support/EngineTest.h"

namespace {

using ty::Vec3;

class CornerFlightTest : public ty::testing::EngineTest {
  protected:
    // A game manager in its main menu: no level is being played.
    void MakeManager() {
        ty::SceneObject& o = ty::SceneObject::Create("game manager");
        // Inactive while the component is added, so that it wakes on activation; the frame after
        // that lets it settle in its menu.
        o.SetActive(false);
        manager = &o.Add<GameManager>();
        o.SetActive(true);
        RunFrames(1);
    }

    GameManager* manager = nullptr;
};

TEST_F(CornerFlightTest, AnimateToCornerCountsItsCoinOnArrivalOrAfterTwoHundredFrames) {
    struct Case {
        float timeScale;
        bool arrives;  // gets within 0.1 in x before its frames run out
    } cases[] = {
        {1.0f, true}, {0.0f, false},  // a paused game: the waits are real time, but the icon never moves
    };
    const float meterX = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        MakeManager();
        // At scale 0 the waits still pass, but the icon covers no distance, so the frame limit has
        // to end the flight.
        ty::Time::SetScale(c.timeScale);
        ty::SceneObject& meter = ty::SceneObject::Create("meter");
        // The meter is 500 up but just 3 across. Arrival is judged on x alone, so the height does
        // not matter.
        meter.GetTransform().SetPosition(Vec3(meterX, 500, 0));
        ty::SceneObject& icon = ty::SceneObject::Create("icon");
        icon.SetActive(false);
        icon.Add<AnimateToCorner>().meter = &meter;
        icon.SetActive(true);
        EXPECT_EQ(icon.GetTransform().LocalScale(), Vec3(0.0f));

        // Half a second of waiting, 25 frames of spreading, half a second more: then the flight begins.
        RunFrames(30 + 25 + 30);
        // A scale of exactly 30 shows that the spreading is over before the flight frames are
        // counted.
        ASSERT_EQ(icon.GetTransform().LocalScale(), Vec3(30.0f));
        EXPECT_TRUE(icon.IsActive());
        int frames = 0;
        // Twice the 200-frame limit, so an icon that never finishes fails the checks below instead
        // of looping for ever.
        while (icon.IsActive() && frames < 400) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_FALSE(icon.IsActive());
        // One coin in either case, whether the icon arrived or ran out of frames.
        EXPECT_EQ(manager->currentLevelCoins, 1) << "counted " << manager->currentLevelCoins << " coins";
        if (c.arrives) {
            // Clearly under 200, so the flight ended by arriving and not by its limit.
            EXPECT_LT(frames, 150);
        } else {
            EXPECT_NEAR(frames, 200, 2);
            EXPECT_GT(std::abs(icon.GetTransform().Position().x - meterX), 0.1f);
        }
        Restart();
    }
}

TEST_F(CornerFlightTest, MoveToCornerFliesStraightHomeDuringPlayAndSpreadsFirstAfterTheLevel) {
    // During play 600 units at 1000 per second take 0.6 seconds, inside 0.55 to 0.7. After the
    // level, about 0.7 seconds of spread and pause come first, so the coin cannot count before
    // 1.25.
    struct Case {
        bool gameOver;
        float minSeconds, maxSeconds;  // when the coin is counted
    } cases[] = {
        {false, 0.55f, 0.7f},  // 600 units at 1000 per second
        {true, 0.7f + 0.55f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameOver ? "after the level" : "during play");
        MakeManager();
        manager->gameOver = c.gameOver;
        ty::SceneObject& corner = ty::SceneObject::Create("corner");
        corner.GetTransform().SetLocalPosition(Vec3(600, 0, 0));
        ty::SceneObject& icon = ty::SceneObject::Create("icon");
        icon.SetActive(false);
        auto& mover = icon.Add<MoveToCorner>();
        // Target and speed are set while the icon is inactive, because activation copies the
        // corner's position into m_target.
        mover.target = &corner.GetTransform();
        mover.speed = 1000.0f;
        icon.SetActive(true);
        EXPECT_EQ(mover.m_target, Vec3(600, 0, 0));
        EXPECT_EQ(icon.GetTransform().LocalPosition(), Vec3(0.0f));

        float seconds = 0.0f;
        Vec3 atPauseStart(0.0f);
        while (icon.IsActive() && seconds < 5.0f) {
            RunFrames(1);
            seconds += kFrame;
            // Half a frame of tolerance picks the one frame nearest 0.52 seconds even though the
            // sum of frame times is not exact. This sample and the one at 0.68 both lie in the
            // pause between spread and flight.
            if (c.gameOver && std::abs(seconds - 0.52f) < kFrame / 2)
                atPauseStart = icon.GetTransform().LocalPosition();
            if (c.gameOver && std::abs(seconds - 0.68f) < kFrame / 2) {
                EXPECT_EQ(icon.GetTransform().LocalPosition(), atPauseStart) << "moved during the pause";
            }
        }
        EXPECT_FALSE(icon.IsActive());
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_EQ(manager->currentLevelCoins, 1);
        // The coin is counted, but the manager's own coin icons are not advanced by it.
        EXPECT_EQ(manager->coinIndex, 0) << "a corner flight shows no coin icon";
        if (c.gameOver) {
            // Compared exactly: the spread has to land on its random point and not merely near it.
            EXPECT_EQ(atPauseStart, mover.randomPos) << "the spread ends on its random point";
        }
        Restart();
    }
}

}  // namespace
