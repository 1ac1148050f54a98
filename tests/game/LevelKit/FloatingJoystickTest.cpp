// The floating stick's look: a ring centred where the finger went down, as wide as the stick's reach, and
// a knob at the pull, shown only while the stick is held; presses on buttons can be left to the buttons.
#include "game/LevelKit/FloatingJoystick.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiTestSupport.h"
#include "game/Template/GameManager.h"

namespace {

using ty::Vec2;

class FloatingJoystickTest : public ty::testing::UiTest {
  protected:
    // Builds the ring 100 wide, unlike the 160 expected during a press, so the size check below
    // shows that the stick resizes it to its reach.
    FloatingJoystick& MakeStick() {
        ty::Canvas& canvas = MakeCanvas();
        ring = MakeBox(canvas.GetTransform(), Vec2(0), Vec2(100), "ring").Get<ty::UiRect>();
        knob = MakeBox(canvas.GetTransform(), Vec2(0), Vec2(40), "knob").Get<ty::UiRect>();
        // Keeps the ring and the knob out of hit tests, so the stick's own look cannot catch the
        // press.
        ring->GetObject().Get<ty::Image>()->raycastTarget = false;
        knob->GetObject().Get<ty::Image>()->raycastTarget = false;
        FloatingJoystick& stick = ty::SceneObject::Create("stick").Add<FloatingJoystick>();
        stick.baseRing = ring;
        stick.knob = knob;
        // The two parts are assigned after Add, so a frame runs before the stick is used; from
        // then on both are expected to be hidden.
        RunFrames(1);
        return stick;
    }
    // True if either part is visible, so a false result proves that both are hidden. To prove that
    // both are visible, the parts have to be checked one by one.
    bool Shown() const { return ring->GetObject().IsActive() || knob->GetObject().IsActive(); }

    ty::UiRect* ring = nullptr;
    ty::UiRect* knob = nullptr;
};

TEST_F(FloatingJoystickTest, TheRingMarksThePressAndTheKnobThePullWhileHeld) {
    // Radius 80 screen points: the knob follows the finger up to the ring's edge and stays on it beyond.
    struct Case {
        const char* what;
        Vec2 to;
        Vec2 knobAt;
    };
    const Vec2 from(200, 300);
    // The pull of (30, 40) is 50 long, within the radius of 80, so the knob sits under the finger.
    // Pulls of 300 are cut to 80: 200 + 80 = 280 to the right and 300 - 80 = 220 below.
    const Case cases[] = {
        {"no pull", from, from},
        {"three quarters to the right", Vec2(260, 300), Vec2(260, 300)},
        {"up and to the right", Vec2(230, 340), Vec2(230, 340)},
        {"far beyond the reach", Vec2(500, 300), Vec2(280, 300)},
        {"far below", Vec2(200, 0), Vec2(200, 220)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine for each case, so no finger or stick from the one before is left over.
        Restart();
        FloatingJoystick& stick = MakeStick();
        EXPECT_FALSE(Shown()) << "the look shows before any press";
        Input().PressAt(from);
        RunFrames(1);
        Input().MoveTo(c.to);
        RunFrames(1);
        ASSERT_TRUE(stick.Held());
        ASSERT_TRUE(ring->GetObject().IsActive() && knob->GetObject().IsActive());
        // The ring is measured after the finger has moved, which shows that it stays at the press
        // point instead of following the pull.
        const ty::Rect r = ring->ScreenRect();
        EXPECT_NEAR(glm::distance(r.Center(), from), 0.0f, 0.01f);
        EXPECT_NEAR(r.Size().x, 2.0f * stick.radius, 0.01f) << "the ring does not span the reach";
        EXPECT_NEAR(glm::distance(knob->ScreenRect().Center(), c.knobAt), 0.0f, 0.01f);
        Input().Release();
        RunFrames(1);
        EXPECT_FALSE(Shown()) << "the look stays after the release";
    }
}

TEST_F(FloatingJoystickTest, ALevelEndOrSwitchingOffHidesTheLookOfAHeldStick) {
    struct Case {
        const char* what;
        void (*letGo)(FloatingJoystick&);
    };
    const Case cases[] = {
        {"the level ends", [](FloatingJoystick&) { GameManager::OnLevelEnd.Raise(); }},
        {"switched off", [](FloatingJoystick& s) { s.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        FloatingJoystick& stick = MakeStick();
        Input().PressAt(Vec2(100, 100));
        RunFrames(1);
        ASSERT_TRUE(Shown());
        // No frame runs before the checks, so the stick must let go and hide its look within the
        // call itself, even though the finger is still down.
        c.letGo(stick);
        EXPECT_FALSE(stick.Held());
        EXPECT_FALSE(Shown());
    }
}

TEST_F(FloatingJoystickTest, APressOnAButtonIsLeftToTheButtonWhenAsked) {
    // The pass with false is the control: the same press on the same button does take the stick,
    // so the setting alone makes the difference.
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        Restart();
        FloatingJoystick& stick = MakeStick();
        stick.ignorePressesOnWidgets = ignore;
        ty::Canvas& buttons = MakeCanvas(5);
        MakeBox(buttons.GetTransform(), Vec2(0), Vec2(200), "button").Add<ty::Button>();
        Input().PressAt(Vec2(270, 480));  // the middle of the screen, on the button
        RunFrames(1);
        EXPECT_EQ(stick.Held(), !ignore);
        EXPECT_EQ(Shown(), !ignore);
    }
}

TEST_F(FloatingJoystickTest, SwitchedOnUnderAFingerAlreadyDownItTakesThatFinger) {
    FloatingJoystick& stick = MakeStick();
    stick.SetEnabled(false);
    Input().PressAt(Vec2(150, 400));
    // After two frames the press is no longer new, so the stick cannot rely on seeing the finger
    // go down.
    RunFrames(2);
    // Enabling takes the finger at once, without a frame, and centres the ring on where the finger
    // is now.
    stick.SetEnabled(true);
    EXPECT_TRUE(stick.Held());
    EXPECT_NEAR(glm::distance(ring->ScreenRect().Center(), Vec2(150, 400)), 0.0f, 0.01f);
}

}  // namespace
