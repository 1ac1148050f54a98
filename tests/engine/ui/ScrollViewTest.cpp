/*
 * Drags, releases and wheels a scroll view and follows its content's position over the frames. Two
 * canvas units make one screen point, so a drag of 50 points moves the content by 100 units. Y()
 * is 0 at the top of the list and grows to 600 at its end, the 1000-unit content less the 400-unit
 * viewport. Normalized positions run the other way, from 1 at the top to 0 at the end.
 */
#include "engine/ui/ScrollView.h"

#include <vector>

#include "tests/engine/ui/UiTestSupport.h"

namespace ty::testing {
namespace {

class ScrollViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas();
        // A 600 x 400 viewport (screen x 120..420, y 380..580) over a 1000-unit-tall list pinned to its top.
        SceneObject& list = MakeBox(canvas.GetTransform(), Vec2(0), Vec2(600, 400), "List");
        scroll_ = &list.Add<ScrollView>();
        SceneObject& content = SceneObject::Create("Content", &list.GetTransform());
        content_ = &content.Add<UiRect>();
        // Anchored along the viewport's top edge with the pivot at its own top middle: as wide as
        // the viewport, 1000 units tall, and resting at y 0.
        content_->Configure(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, 1000));
        scroll_->content = content_;
        RunFrames(1);
    }
    float Y() const { return content_->AnchoredPosition().y; }
    // Presses at the list's centre and moves `points` up in `frames` frames, without releasing.
    void PressAndMove(float points, int frames) {
        Input().PressAt(Vec2(270, 480));
        RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            // Each position is computed from the press point, not added to the last one, so the
            // final frame lands exactly on 480 + points.
            Input().MoveTo(Vec2(270, 480 + points * float(i) / float(frames)));
            RunFrames(1);
        }
    }
    ScrollView* scroll_ = nullptr;
    UiRect* content_ = nullptr;
};

TEST_F(ScrollViewTest, ContentStaysUnderTheFingerWhileDragging) {
    PressAndMove(50.0f, 5);  // 50 points = 100 canvas units
    EXPECT_TRUE(scroll_->IsDragging());
    EXPECT_NEAR(Y(), 100.0f, 1e-3f);
    // The test did not ask for clipping; the scroll view turns it on for its own rectangle.
    EXPECT_TRUE(scroll_->GetObject().Get<UiRect>()->clipsChildren);
}

TEST_F(ScrollViewTest, InertiaCarriesOnAfterReleaseAndDecaysToRest) {
    PressAndMove(60.0f, 4);
    Input().Release();
    RunFrames(1);
    float released = Y();
    float speed = scroll_->Velocity().y;
    ASSERT_GT(speed, 100.0f);
    float previous = released;
    // While it glides, the position must rise and the speed fall on every single frame, so a stall
    // or a jump in speed fails here.
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        EXPECT_GT(Y(), previous) << "still gliding at frame " << i;
        EXPECT_LT(scroll_->Velocity().y, speed) << "slowing at frame " << i;
        previous = Y();
        speed = scroll_->Velocity().y;
    }
    RunSeconds(4.0);
    // Exactly zero, not merely small: the glide has to end, or the list would creep on.
    EXPECT_EQ(scroll_->Velocity(), Vec2(0.0f));
    float rest = Y();
    RunFrames(10);
    EXPECT_FLOAT_EQ(Y(), rest);
    EXPECT_GT(rest, released + 50.0f);
    EXPECT_LE(rest, 600.0f + 1e-3f) << "never past the list's end once settled";
}

TEST_F(ScrollViewTest, WithoutInertiaTheListStopsAtRelease) {
    scroll_->inertia = false;
    PressAndMove(60.0f, 4);
    Input().Release();
    RunFrames(1);
    float released = Y();
    RunFrames(20);
    EXPECT_FLOAT_EQ(Y(), released);
}

TEST_F(ScrollViewTest, PulledPastTheTopItGivesLessAndSpringsBack) {
    // Both modes are tried on the same list. The elastic pull must spring back to 0 first, because
    // the clamped drag below starts from wherever the list rests.
    PressAndMove(-100.0f, 5);  // 200 units down from the top, past the edge
    float pulled = Y();
    EXPECT_LT(pulled, -10.0f);
    EXPECT_GT(pulled, -200.0f) << "an elastic edge gives less than the pointer moved";
    Input().Release();
    RunFrames(1);
    RunSeconds(1.0);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    EXPECT_NEAR(scroll_->NormalizedPosition().y, 1.0f, 1e-3f);

    scroll_->movement = ScrollMovement::Clamped;
    PressAndMove(-100.0f, 5);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
    Input().Release();
    RunFrames(1);
}

TEST_F(ScrollViewTest, NormalizedPositionAndWheel) {
    std::vector<Vec2> changes;
    scroll_->onValueChanged.Add(this, [&](Vec2 v) { changes.push_back(v); });
    EXPECT_NEAR(scroll_->NormalizedPosition().y, 1.0f, 1e-4f);
    // The range is 600 units, so a normalized y of 0 gives 600 and 0.5 gives 600 × (1 − 0.5) =
    // 300.
    scroll_->SetNormalizedPosition(Vec2(0, 0));
    EXPECT_NEAR(Y(), 600.0f, 1e-3f);
    scroll_->SetNormalizedPosition(Vec2(0, 0.5f));
    EXPECT_NEAR(Y(), 300.0f, 1e-3f);
    RunFrames(1);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.5f, 1e-4f);

    Input().MoveTo(Vec2(270, 480));
    Input().Wheel(-1.0f);  // towards the player: further down the list
    RunFrames(1);
    // One wheel step moves the list 60 units, from 300 to 360.
    EXPECT_NEAR(Y(), 360.0f, 1e-3f);
    Input().MoveTo(Vec2(20, 20));  // not over the list
    Input().Wheel(-1.0f);
    RunFrames(1);
    EXPECT_NEAR(Y(), 360.0f, 1e-3f);
}

TEST_F(ScrollViewTest, ShortContentRestsAtTheTop) {
    // 200 units in a 400-unit viewport leave nothing to scroll, so a drag in either direction must
    // end back at 0.
    content_->SetSizeDelta(Vec2(0, 200));
    PressAndMove(100.0f, 5);
    Input().Release();
    RunFrames(1);
    RunSeconds(1.5);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
}

}  // namespace
}  // namespace ty::testing
