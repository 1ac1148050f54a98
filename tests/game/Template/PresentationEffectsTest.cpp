/*
 * Drives four small interface effects through simulated frames and compares colours, positions,
 * scales and animation states with values worked out by hand. Fades, shines and rises are added to
 * hidden objects, configured and then shown, because showing the object puts the effect in its
 * starting state. The wobble tests instead build a small state machine with an idle and a wobble
 * state and tap the button that triggers it. Half-way checks allow a tolerance for frame steps,
 * while end values are mostly compared exactly.
 */
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationController.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Template/Fade.h"
#include "game/Template/JuicyEnableEffect.h"
#include "game/Template/ShineImage.h"
#include "game/Template/WobbleOnClick.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

class PresentationEffectsTest : public ty::testing::UiTest {};

TEST_F(PresentationEffectsTest, FadesImageAndLabelsTogether) {
    struct Case {
        bool fadeIn;
        float endAlpha;
        bool activeAfter;
    };
    for (const Case c : {Case{true, 1.0f, true}, Case{false, 0.0f, false}}) {
        SCOPED_TRACE(c.fadeIn);
        ty::Canvas& canvas = MakeCanvas();
        ty::SceneObject& panel = MakeBox(canvas.GetTransform(), {0, 0}, {200, 200}, "panel");
        panel.SetActive(false);
        ty::SceneObject& caption = ty::SceneObject::Create("caption", &panel.GetTransform());
        caption.Add<ty::UiRect>();
        ty::TextLabel& label = caption.Add<ty::TextLabel>();
        // A colour other than white, so the check after showing proves that the label's own colour
        // was replaced.
        label.color = ty::Vec4(0.2f, 0.3f, 0.4f, 1.0f);
        Fade& fade = panel.Add<Fade>();
        fade.textToFade.push_back(&label);
        panel.SetActive(true);
        ty::Image& image = *panel.Get<ty::Image>();
        EXPECT_EQ(image.color, ty::Vec4(1, 1, 1, 0)) << "shown invisible white";
        EXPECT_EQ(label.color, ty::Vec4(1, 1, 1, 0));

        // Showing the panel left alpha at 0, yet fading out also has to pass 0.5 after a quarter
        // of a second, so that direction must begin from 1.
        fade.FadeCoro(c.fadeIn);
        RunSeconds(0.25);  // halfway at two alpha units a second
        EXPECT_NEAR(image.color.w, 0.5f, 0.05f);
        EXPECT_EQ(label.color, image.color);
        RunSeconds(0.5);
        // A finished fade-out also hides the panel, while a fade-in leaves it showing.
        EXPECT_EQ(panel.IsActive(), c.activeAfter);
        EXPECT_EQ(image.color, ty::Vec4(1, 1, 1, c.endAlpha));
        EXPECT_EQ(label.color, image.color);
        ty::Destroy(canvas.GetObject());
        RunFrames(1);
    }
}

TEST_F(PresentationEffectsTest, AShineSweepsToItsMirrorPointAndStartsOver) {
    struct Case {
        bool moveUp;
        ty::Vec2 startPos;
        int axis;
    };
    // The axis index picks the coordinate that moves: x for the sideways strip, y for the upward
    // one. The other coordinate must keep its starting value throughout.
    for (const Case c : {Case{false, {-300, 20}, 0}, Case{true, {10, -200}, 1}}) {
        SCOPED_TRACE(c.moveUp);
        ty::Canvas& canvas = MakeCanvas();
        ty::SceneObject& strip = MakeBox(canvas.GetTransform(), {0, 0}, {40, 200}, "shine");
        strip.SetActive(false);
        ShineImage& shine = strip.Add<ShineImage>();
        shine.moveUp = c.moveUp;
        shine.startPos = c.startPos;
        shine.moveSpeed = 600.0f;  // 10 units a frame
        strip.SetActive(true);
        EXPECT_EQ(strip.GetTransform().LocalPosition(), ty::Vec3(c.startPos, 0.0f));
        const float start = c.startPos[c.axis];
        float furthest = start;
        bool wrapped = false;
        // The longer sweep, from -300 to 300, takes 60 steps of 10, so 70 frames include at least
        // one return to the start in both cases.
        for (int i = 0; i < 70; ++i) {
            const float before = strip.GetTransform().LocalPosition()[c.axis];
            RunFrames(1);
            const float now = strip.GetTransform().LocalPosition()[c.axis];
            furthest = std::max(furthest, now);
            // The strip only moves forward, so a smaller coordinate means it has started over
            // during this frame.
            if (now < before) {
                wrapped = true;
                EXPECT_NEAR(now, start + 10.0f, 0.5f) << "back at the start, then one step on";
            }
            EXPECT_EQ(strip.GetTransform().LocalPosition()[1 - c.axis], c.startPos[1 - c.axis]);
        }
        EXPECT_TRUE(wrapped);
        EXPECT_LE(furthest, -start + 10.5f) << "never further than one step past the mirror point";
        EXPECT_GE(furthest, -start);
        ty::Destroy(canvas.GetObject());
        RunFrames(1);
    }
}

TEST_F(PresentationEffectsTest, RisesIntoPlaceAndEndsExactlyThere) {
    ty::SceneObject& o = ty::SceneObject::Create("card");
    o.GetTransform().SetPosition(ty::Vec3(1, 5, 0));
    o.GetTransform().SetLocalScale(ty::Vec3(2.0f));
    o.SetActive(false);
    auto& rise = o.Add<KestroGames::JuicyEnableEffect>();
    // With no wobble the rise is a straight line, so the half-way values are plain midpoints.
    rise.wobbleAmplitude = 0.0f;
    o.SetActive(true);
    EXPECT_EQ(o.GetTransform().LocalScale(), ty::Vec3(0.0f));
    EXPECT_EQ(o.GetTransform().Position(), ty::Vec3(1, 3, 0)) << "two units lower";
    RunSeconds(0.5);
    // Half of the one-second rise gives half the scale of 2, and a height midway between 3 and 5.
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.0f, 0.05f);
    EXPECT_NEAR(o.GetTransform().Position().y, 4.0f, 0.05f);
    RunSeconds(0.6);
    EXPECT_EQ(o.GetTransform().LocalScale(), ty::Vec3(2.0f));
    EXPECT_EQ(o.GetTransform().Position(), ty::Vec3(1, 5, 0));
}

TEST_F(PresentationEffectsTest, AWobbleOnTheWaySwingsAroundTheGoal) {
    ty::SceneObject& o = ty::SceneObject::Create("card");
    o.SetActive(false);
    auto& rise = o.Add<KestroGames::JuicyEnableEffect>();
    rise.growDuration = 2.0f;
    rise.wobbleFrequency = 1.0f;
    o.SetActive(true);
    RunSeconds(1.25);  // a quarter past one wobble: sin = 1, k = 0.625
    // The goal is y = 0 and the start is -2. At k = 0.625 the line has reached -0.75, and the 0.1
    // swing, also scaled by k, adds 0.0625 for about -0.69.
    EXPECT_NEAR(o.GetTransform().Position().y, -2.0f + 0.625f * (2.0f + 0.1f), 0.03f);
}

TEST_F(PresentationEffectsTest, HiddenHalfwayARiseLeavesTheElementWhole) {
    ty::SceneObject& o = ty::SceneObject::Create("card");
    o.GetTransform().SetPosition(ty::Vec3(0, 5, 0));
    o.SetActive(false);
    o.Add<KestroGames::JuicyEnableEffect>();
    // The second round shows that the goal was not re-read from a half-risen element, which would
    // leave it lower or smaller each time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        o.SetActive(true);
        RunSeconds(0.3);
        o.SetActive(false);
        EXPECT_EQ(o.GetTransform().LocalScale(), ty::Vec3(1.0f));
        EXPECT_EQ(o.GetTransform().Position(), ty::Vec3(0, 5, 0));
    }
}

// Sets up a gear button whose click sets a trigger: idle moves to Wobble on that trigger and
// returns once the half-second clip is over. ResetToDefaults runs before the animator is read,
// since the fixture takes the animator from the component afterwards. TapGear adds a frame after
// the tap, so the state machine has acted on the trigger before a test looks at it.
class WobbleTest : public ty::testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ty::Canvas& canvas = MakeCanvas();
        ty::SceneObject& o = MakeBox(canvas.GetTransform(), {0, 0}, {200, 200}, "gear");
        o.Add<ty::Button>();
        wobble = &o.Add<WobbleOnClick>();
        wobble->ResetToDefaults();
        animator = wobble->animator.Get();
        animator->AddState("idle");
        animator->AddState("Wobble", std::make_shared<ty::AnimationClip>("wobble", 0.5f));
        animator->AddTrigger("WobbleTrigger");
        animator->AddTransition("idle", "Wobble").OnTrigger("WobbleTrigger");
        animator->AddTransition("Wobble", "idle").AfterClip();
        RunFrames(1);
    }
    void TapGear() {
        Tap(ty::Vec2(270, 480));
        RunFrames(1);
    }
    WobbleOnClick* wobble = nullptr;
    ty::AnimationController* animator = nullptr;
};

TEST_F(WobbleTest, AClickWobblesOnceAndAClickDuringTheWobbleDoesNothing) {
    EXPECT_EQ(wobble->animationName, "Wobble");
    EXPECT_EQ(wobble->animationTrigger, "WobbleTrigger");
    TapGear();
    EXPECT_TRUE(animator->IsInState("Wobble"));
    const float into = animator->StateTime();
    TapGear();
    EXPECT_FALSE(animator->IsTriggerSet("WobbleTrigger")) << "no wobble queued behind this one";
    // A restart would have put the state time back near zero, below the value noted before the
    // second tap.
    EXPECT_GT(animator->StateTime(), into) << "the wobble was not restarted";
    // Longer than the 0.5 second clip, so the return to idle has had time to happen.
    RunSeconds(0.6);
    EXPECT_TRUE(animator->IsInState("idle"));
    TapGear();
    EXPECT_TRUE(animator->IsInState("Wobble")) << "once over, the next click wobbles again";
}

// Switching the component off must stop the button's click from reaching the animator, and
// switching it on again must restore that link.
TEST_F(WobbleTest, HiddenItIgnoresItsButton) {
    wobble->SetEnabled(false);
    TapGear();
    EXPECT_TRUE(animator->IsInState("idle"));
    wobble->SetEnabled(true);
    TapGear();
    EXPECT_TRUE(animator->IsInState("Wobble"));
}

}  // namespace
