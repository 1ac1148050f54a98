// The count-down before an interstitial: the whole duration at once, whole seconds down to 0, a bar that
// fills with game time, and one callback in the frame after the duration is reached.
#include "game/Services/Ads/AdsBreakHint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "support/EngineTest.h"

namespace {

class AdsBreakHintTest : public ty::testing::EngineTest {
  protected:
    AdsBreakHint& Make() {
        ty::SceneObject& o = ty::SceneObject::Create("hint");
        auto& hint = o.Add<AdsBreakHint>();
        hint.fillImage = &ty::SceneObject::Create("fill", &o.GetTransform()).Add<ty::Image>();
        hint.fillImage->fillAmount = 0.0f;
        hint.timeText = &ty::SceneObject::Create("seconds", &o.GetTransform()).Add<ty::TextLabel>();
        return hint;
    }
};

TEST_F(AdsBreakHintTest, TheLabelCountsDownAndTheCallbackRunsOnceInTheFrameAfterTheEnd) {
    AdsBreakHint& hint = Make();
    int calls = 0;
    hint.StartFilling(3.0f, [&] { ++calls; });
    EXPECT_EQ(hint.timeText->Text(), "3");
    // Quarter-second frames: the elapsed time reaches 3 s in the twelfth frame; the callback comes in the
    // thirteenth. The label rounds half a second up (0.5 left still reads 1).
    const struct {
        const char* label;
        int calls;
    } frames[] = {
        {"3", 0}, {"3", 0}, {"2", 0}, {"2", 0}, {"2", 0}, {"2", 0}, {"1", 0},
        {"1", 0}, {"1", 0}, {"1", 0}, {"0", 0}, {"0", 0}, {"0", 1}, {"0", 1},
    };
    int frame = 0;
    for (const auto& f : frames) {
        ++frame;
        SCOPED_TRACE(frame);
        RunFrames(1, 0.25f);
        EXPECT_EQ(hint.timeText->Text(), f.label);
        EXPECT_NEAR(hint.fillImage->fillAmount, std::min(1.0f, float(frame) / 12.0f), 1e-5f);
        EXPECT_EQ(calls, f.calls);
    }
}

TEST_F(AdsBreakHintTest, AStandingTimeScaleHoldsTheCountDown) {
    AdsBreakHint& hint = Make();
    int calls = 0;
    hint.StartFilling(3.0f, [&] { ++calls; });
    RunFrames(60);
    ty::Time::SetScale(0.0f);
    RunFrames(600);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(hint.timeText->Text(), "2");
    ty::Time::SetScale(1.0f);
    RunFrames(2 * 60 + 2);
    EXPECT_EQ(calls, 1);
}

}  // namespace
