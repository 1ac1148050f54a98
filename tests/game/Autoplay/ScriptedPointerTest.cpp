// The autoplay's finger plays its gestures into the engine's input as a real pointer would: a tap clicks a
// real button once, a drag moves a real slider, gestures queue behind each other, and a cancel mid-press
// lets go and drops what was queued.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/Autoplay/ScriptedPointer.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using KestroGames::Autoplay::ScriptedPointer;
using ty::Vec2;

class ScriptedPointerTest : public ty::testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ty::Canvas& canvas = MakeCanvas();
        ty::SceneObject& box = MakeBox(canvas.GetTransform(), {0.0f, 0.0f}, {200.0f, 100.0f}, "Button");
        button = &box.Add<ty::Button>();
        button->onClick.Add(this, [this] { ++clicks; });
        RunFrames(1);
        centre = box.Get<ty::UiRect>()->ScreenRect().Center();
    }
    // The finger writes its next step into the input before the frame runs, so the widgets see
    // that step in the same frame. One call plays at most one update per frame, and frames beyond
    // the end of the queue are idle.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            finger.Update(Input());
            RunFrames(1);
        }
    }

    ScriptedPointer finger;
    ty::Button* button = nullptr;
    Vec2 centre{0.0f};
    int clicks = 0;
};

TEST_F(ScriptedPointerTest, TapsClickOnceEachAndQueueBehindEachOther) {
    ASSERT_TRUE(finger.Tap(centre));
    ASSERT_TRUE(finger.Wait(3));
    ASSERT_TRUE(finger.Tap(centre));
    EXPECT_TRUE(finger.Busy());
    Play(20);
    EXPECT_FALSE(finger.Busy());
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(finger.Down());
}

TEST_F(ScriptedPointerTest, ATapBesideTheButtonDoesNotClickIt) {
    ASSERT_TRUE(finger.Tap(centre + Vec2(200.0f, 0.0f)));
    Play(10);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptedPointerTest, CancelMidPressLetsGoAndPlaysNothingMore) {
    // The drag starts and ends on the same point with a long hold, so the finger is still pressing
    // after five frames, with the tap waiting behind it.
    ASSERT_TRUE(finger.Drag(centre, centre, 1, 30));
    ASSERT_TRUE(finger.Tap(centre));
    Play(5);
    EXPECT_TRUE(finger.Down());
    finger.Cancel(Input());
    RunFrames(2);
    EXPECT_FALSE(finger.Busy());
    EXPECT_FALSE(Input().PointerHeld()) << "no widget stays held after a scene change";
    // Letting go over the button may itself count as a click, so the count is taken after the
    // cancel and only later clicks would fail the test.
    const int afterCancel = clicks;
    Play(40);
    EXPECT_EQ(clicks, afterCancel) << "the queued tap was dropped";
}

TEST_F(ScriptedPointerTest, ADragMovesASliderAcrossItsTrack) {
    ty::Canvas& canvas = MakeCanvas(1);
    ty::SceneObject& track = MakeBox(canvas.GetTransform(), {0.0f, -400.0f}, {600.0f, 60.0f}, "Track");
    ty::Slider& slider = track.Add<ty::Slider>();
    RunFrames(1);
    const ty::Rect rect = track.Get<ty::UiRect>()->ScreenRect();
    // Both ends sit 2 inside the track so the press lands on it. The drag stops just short of the
    // far edge, hence a check for more than 0.9 and not for exactly 1.
    ASSERT_TRUE(finger.Drag({rect.min.x + 2.0f, rect.Center().y}, {rect.max.x - 2.0f, rect.Center().y}, 8));
    Play(20);
    EXPECT_GT(slider.Value(), 0.9f);
}

TEST_F(ScriptedPointerTest, AGestureThatDoesNotFitIsRefusedWhole) {
    int taps = 0;
    while (finger.Tap(centre))
        ++taps;
    // A tap takes four steps, so the queue holds a quarter as many taps as steps. The refused tap
    // must leave nothing behind, which the final click count confirms.
    EXPECT_EQ(taps, ScriptedPointer::kMostSteps / 4);
    EXPECT_FALSE(finger.Wait(1));
    Play(4 * taps + 2);
    EXPECT_EQ(clicks, taps);
}

}  // namespace
