/*
 * Drives a button with simulated pointer input and counts the clicks it reports. The fixture puts
 * one button at the centre of a canvas and adds a listener that raises a counter. Tests then place
 * the pointer in screen points, run frames so the UI takes it in, and read the counter or ask
 * whether the pointer is over a widget.
 */
#include "engine/ui/Button.h"

#include "tests/engine/ui/UiTestSupport.h"

namespace ty::testing {
namespace {

class ButtonTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas();
        // 200 x 100 canvas units at the centre: screen x 220..320, y 455..505.
        SceneObject& o = MakeBox(canvas.GetTransform(), Vec2(0.0f), Vec2(200.0f, 100.0f), "Buy");
        button_ = &o.Add<Button>();
        // `this` is the listener's key: a later Remove(this) takes out exactly this one.
        button_->onClick.Add(this, [this] { ++clicks_; });
        RunFrames(1);
    }
    Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    struct Case {
        const char* what;
        // Screen points: x 400 lies 80 points right of the button, while the slight move covers
        // about 4.5 points and stays inside.
        Vec2 press, release;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"inside, inside", {270, 480}, {270, 480}, true, 1},
        {"slight move stays a click", {270, 480}, {274, 482}, true, 1},
        {"released outside", {270, 480}, {400, 480}, true, 0},
        {"pressed outside, released inside", {400, 480}, {270, 480}, true, 0},
        {"not interactable", {270, 480}, {270, 480}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one button, so the count starts afresh for each.
        clicks_ = 0;
        button_->SetInteractable(c.interactable);
        // Press, move and release each get a frame of their own, so the UI sees them as separate
        // steps.
        Input().PressAt(c.press);
        RunFrames(1);
        Input().MoveTo(c.release);
        RunFrames(1);
        Input().Release();
        RunFrames(1);
        EXPECT_EQ(clicks_, c.clicks);
    }
}

TEST_F(ButtonTest, RemovedListenerIsNotCalledAndOthersStill) {
    int other = 0;
    // Only its address matters, as a second listener key different from `this`.
    int owner = 0;
    button_->onClick.Add(&owner, [&] { ++other; });
    button_->onClick.Remove(this);
    Tap(Vec2(270, 480));
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(ButtonTest, PointerOverWidgetFollowsThePointer) {
    Input().MoveTo(Vec2(270, 480));
    RunFrames(1);
    EXPECT_TRUE(UiSystem::PointerOverWidget());
    Input().MoveTo(Vec2(20, 20));
    RunFrames(1);
    EXPECT_FALSE(UiSystem::PointerOverWidget());
    // A non-interactable button still covers what lies behind it.
    button_->SetInteractable(false);
    Input().MoveTo(Vec2(270, 480));
    RunFrames(1);
    EXPECT_TRUE(UiSystem::PointerOverWidget());
}

}  // namespace
}  // namespace ty::testing
