// The triple-tap way back to the start scene: which tap series leave the course, and that the course is
// saved before the scene changes.
#include "game/Template/ResetScene.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Template/SceneFlowFixture.h"

namespace {

using ty::testing::FakeCourseSave;

class ResetSceneTest : public ty::testing::SceneFlowTest {
  protected:
    // The interface is there to be tapped, as in the game.
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::UiSystem>(); }
    // The empty start scene gets build index 0 and the course index 1, so Active() reads 1 until a
    // reset has taken the game back to 0.
    void StartInCourse() {
        RegisterScenes({{"start", [] {}}, {"course", [] {
                                               ty::SceneObject::Create("reset").Add<ResetScene>();
                                               ty::SceneObject::Create("save").Add<FakeCourseSave>();
                                           }}});
        GetEngine().GetScenes().LoadNow(1);
    }
    // One tap: pressed in one frame, released in the next.
    void Tap() {
        Input().PressAt({100.0f, 100.0f});
        RunFrames(1);
        Input().Release();
        RunFrames(1);
    }
};

TEST_F(ResetSceneTest, ThreeTapsInsideASecondOfTheSeriesLeaveTheCourseAfterSavingIt) {
    // The window is timed over the series, not from tap to tap. At 0.1 s apart the third tap comes
    // within about 0.3 s; at 0.6 s it comes after more than 1.2 s, too late. After an idle of 2 s
    // the first tap only restarts the window and does not count, so a fourth is needed.
    const struct {
        const char* name;
        double idleFirst;  // seconds before the taps
        int taps;
        double between;  // seconds between taps
        bool leaves;
    } cases[] = {
        {"three quick taps right after the start", 0.0, 3, 0.1, true},
        {"two quick taps", 0.0, 2, 0.1, false},
        {"three taps after a long idle only restart the window", 2.0, 3, 0.1, false},
        {"four quick taps after a long idle", 2.0, 4, 0.1, true},
        {"three slow taps", 0.0, 3, 0.6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The fake's records are static, so without this a save made in an earlier case would be
        // counted again here.
        FakeCourseSave::Reset();
        StartInCourse();
        RunFrames(1);
        EXPECT_EQ(ty::App::TargetFps(), ResetScene::kTargetFps);
        if (c.idleFirst > 0)
            RunSeconds(c.idleFirst);
        for (int i = 0; i < c.taps; ++i) {
            Tap();
            if (c.between > 0)
                RunSeconds(c.between);
        }
        // Gives a requested scene change time to take place before the active index is read.
        RunFrames(2);
        EXPECT_EQ(Active(), c.leaves ? 0 : 1);
        if (c.leaves) {
            // A fatal assertion, because the next line indexes the vector and must not do so when
            // it is empty.
            ASSERT_EQ(FakeCourseSave::savedInScene.size(), 1u) << "one save per series";
            EXPECT_EQ(FakeCourseSave::savedInScene[0], 1) << "saved while the course still ran";
        } else {
            EXPECT_TRUE(FakeCourseSave::savedInScene.empty());
        }
    }
}

TEST_F(ResetSceneTest, WithNoSaveConnectedTheWayBackStillWorksAndSaysSo) {
    // Undoes the connection made in SetUp. The fake still stands in the course scene but can no
    // longer be reached through the link.
    KestroGames::CourseSaveLink::Disconnect();
    StartInCourse();
    RunFrames(1);
    // Three taps without a pause take six frames, well inside the window.
    for (int i = 0; i < 3; ++i)
        Tap();
    RunFrames(1);
    EXPECT_EQ(Active(), 0);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "left unsaved"));
}

TEST_F(ResetSceneTest, QuickTapsOnAButtonAreTheButtonsAndNeverLeaveTheCourse) {
    RegisterScenes({{"start", [] {}}, {"course", [] {
                                           ty::SceneObject::Create("reset").Add<ResetScene>();
                                           ty::SceneObject::Create("save").Add<FakeCourseSave>();
                                           ty::Canvas& canvas = ty::Canvas::CreateScreen("Canvas", 0);
                                           ty::SceneObject& buy =
                                               ty::SceneObject::Create("Buy", &canvas.GetTransform());
                                           // Large enough for the fixed tap point at (100, 100) to
                                           // land on the button.
                                           buy.Add<ty::UiRect>().SetSize({4000.0f, 4000.0f});
                                           buy.Add<ty::Image>();
                                           buy.Add<ty::Button>();
                                       }}});
    FakeCourseSave::Reset();
    GetEngine().GetScenes().LoadNow(1);
    RunFrames(1);
    // Five taps are more than even a series after a long idle needs, so it must be the button that
    // keeps the course loaded.
    for (int i = 0; i < 5; ++i)
        Tap();
    RunFrames(2);
    EXPECT_EQ(Active(), 1) << "five quick purchases stay on the course";
    EXPECT_TRUE(FakeCourseSave::savedInScene.empty());
}

}  // namespace
