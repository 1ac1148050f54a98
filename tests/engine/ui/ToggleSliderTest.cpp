/*
 * Operates a toggle and a slider both through the pointer and from code, and records each change
 * they report. Each fixture builds one widget at the centre of a canvas and adds a listener that
 * appends the reported values to a list. The tests compare that list as well as the widget's
 * state, since a missing or extra report is a failure even when the final value is right. Two
 * canvas units make one screen point.
 */
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ty::testing {
namespace {

class ToggleTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas();
        SceneObject& o = MakeBox(canvas.GetTransform(), Vec2(0), Vec2(100, 100), "Vibration");
        // A child of the toggle and smaller than it, so a press can land on either one.
        SceneObject& mark = MakeBox(o.GetTransform(), Vec2(0), Vec2(60, 60), "Check");
        toggle_ = &o.Add<Toggle>();
        toggle_->checkmark = mark.Get<Image>();
        toggle_->onValueChanged.Add(this, [this](bool on) { events_.push_back(on); });
        RunFrames(1);
    }
    Toggle* toggle_ = nullptr;
    std::vector<bool> events_;
};

TEST_F(ToggleTest, ClickFlipsAndReportsAndTheCheckmarkFollows) {
    ASSERT_TRUE(toggle_->IsOn());
    Tap(Vec2(270, 480));  // on the checkmark: the press goes up to the toggle
    EXPECT_FALSE(toggle_->IsOn());
    EXPECT_FALSE(toggle_->checkmark->IsEnabled());
    // The checkmark is 30 points wide and ends at x 285, the toggle is 50 and ends at 295, so 290
    // hits only the toggle.
    Tap(Vec2(270 + 20, 480));  // on the toggle's own box, off the checkmark
    EXPECT_TRUE(toggle_->IsOn());
    EXPECT_TRUE(toggle_->checkmark->IsEnabled());
    EXPECT_EQ(events_, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, SettingTheSameValueOrWithoutNotifyRaisesNothing) {
    // The toggle starts on, so this changes nothing and must stay silent.
    toggle_->SetIsOn(true);
    toggle_->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(toggle_->checkmark->IsEnabled());
    // The silent change did take effect: this now turns it from off to on and is the one event
    // reported.
    toggle_->SetIsOn(true);
    EXPECT_EQ(events_, (std::vector<bool>{true}));
}

TEST_F(ToggleTest, NotInteractableIgnoresClicksButCodeStillSetsIt) {
    toggle_->SetInteractable(false);
    Tap(Vec2(270, 480));
    EXPECT_TRUE(toggle_->IsOn());
    EXPECT_TRUE(events_.empty());
    // Only the pointer is shut out; a change from code is applied and reported as usual.
    toggle_->SetIsOn(false);
    EXPECT_EQ(events_, (std::vector<bool>{false}));
}

class SliderTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas();
        // A 400 x 40 track: screen x 170..370 at y 480.
        SceneObject& o = MakeBox(canvas.GetTransform(), Vec2(0), Vec2(400, 40), "Zoom");
        SceneObject& fill = MakeBox(o.GetTransform(), Vec2(0), Vec2(0), "Fill");
        // Anchors from corner to corner let the fill follow the track; the slider then sizes it to
        // its value.
        fill.Get<UiRect>()->SetAnchors(Vec2(0), Vec2(1));
        slider_ = &o.Add<Slider>();
        slider_->fillRect = fill.Get<UiRect>();
        slider_->onValueChanged.Add(this, [this](float v) { values_.push_back(v); });
        RunFrames(1);
    }
    Slider* slider_ = nullptr;
    std::vector<float> values_;
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrackAndReportEachChange) {
    // The track is 200 points wide from x 170, so the value is (220 − 170) / 200 = 0.25.
    Input().PressAt(Vec2(220, 480));  // a quarter along
    RunFrames(1);
    ASSERT_EQ(values_.size(), 1u);
    EXPECT_NEAR(values_[0], 0.25f, 1e-4f);
    Input().MoveTo(Vec2(320, 470));  // three quarters, a little off the track: the drag keeps it
    RunFrames(1);
    // (500 − 170) / 200 would be 1.65 and is held at 1.
    Input().MoveTo(Vec2(500, 470));  // past the end: clamped
    RunFrames(1);
    Input().Release();
    RunFrames(1);
    // One report each for the press and the two moves; the release adds none.
    ASSERT_EQ(values_.size(), 3u);
    EXPECT_NEAR(values_[1], 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(values_[2], 1.0f);
    EXPECT_FLOAT_EQ(slider_->Value(), 1.0f);
    // The fill stretches to the value.
    EXPECT_NEAR(slider_->fillRect->ScreenRect().max.x, 370.0f, 1e-3f);
}

TEST_F(SliderTest, CodeChangesAreCleanedAndReportedOnlyWhenTheyChangeSomething) {
    slider_->minValue = 0.0f;
    slider_->maxValue = 10.0f;
    // From here on values are limited to 0..10 and rounded to whole numbers.
    slider_->wholeNumbers = true;
    struct Step {
        float set;
        float expect;
    };
    const Step steps[] = {{3.4f, 3.0f}, {3.2f, 3.0f}, {12.0f, 10.0f}, {-5.0f, 0.0f}, {NAN, 0.0f}};
    for (const Step& s : steps)
        slider_->SetValue(s.set);
    // 3.4 becomes 3 and is reported, 3.2 becomes 3 again and is not. 12 is held at 10 and −5 at 0,
    // both reported; NAN also ends as 0, which is no change. Five calls, three reports.
    EXPECT_EQ(values_, (std::vector<float>{3.0f, 10.0f, 0.0f}));
    slider_->SetValueWithoutNotify(6.6f);
    // Rounding and the range apply without notification too: 6.6 becomes 7, which is 0.7 of the
    // range.
    EXPECT_FLOAT_EQ(slider_->Value(), 7.0f);
    EXPECT_FLOAT_EQ(slider_->NormalizedValue(), 0.7f);
    EXPECT_EQ(values_.size(), 3u);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider_->SetInteractable(false);
    Drag(Vec2(220, 480), Vec2(350, 480));
    EXPECT_TRUE(values_.empty());
    EXPECT_FLOAT_EQ(slider_->Value(), 0.0f);
}

}  // namespace
}  // namespace ty::testing
