// The course scene's loader: which course scene a stored level runs in, the loading overlay and its bar,
// and waiting for the course save.
#include "game/Template/SceneLoader.h"

#include <gtest/gtest.h>

#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/SceneFlowFixture.h"

namespace {

using ty::testing::FakeCourseSave;

class SceneLoaderTest : public ty::testing::SceneFlowTest {
  protected:
    // A course scene: the overlay with its bar and text, the loader, and (unless told not to) the save.
    std::function<void()> CourseScene(int scenesToSkip, int courseScenes, bool withSave = true) {
        // Copies the parameters, because the returned builder runs after this call has ended.
        return [=, this] {
            ty::SceneObject& overlay = ty::SceneObject::Create("overlay");
            overlay.SetActive(false);
            ty::Image& bar = ty::SceneObject::Create("bar", &overlay.GetTransform()).Add<ty::Image>();
            ty::TextLabel& text =
                ty::SceneObject::Create("text", &overlay.GetTransform()).Add<ty::TextLabel>();
            ty::SceneObject& o = ty::SceneObject::Create("loader");
            // Kept inactive while its fields are filled, so that the loader does not start before
            // its overlay, bar, text and counts are in place.
            o.SetActive(false);
            auto& loader = o.Add<SceneLoader>();
            loader.parent = &overlay;
            loader.loadingBar = &bar;
            loader.loadingText = &text;
            loader.scenesToSkip = scenesToSkip;
            loader.courseScenes = courseScenes;
            o.SetActive(true);
            // Comes after the loader has been activated, so the loader must cope with a save that
            // does not exist yet when it starts.
            if (withSave)
                ty::SceneObject::Create("save").Add<FakeCourseSave>();
        };
    }
    // This and OverlayShown go through Instance without a null check, so a scene with a loader
    // must be running when they are called.
    float Bar() { return SceneLoader::Instance->loadingBar->fillAmount; }
    bool OverlayShown() { return SceneLoader::Instance->parent->IsActive(); }
};

TEST_F(SceneLoaderTest, AStoredLevelPicksItsCourseSceneRoundTheCourses) {
    // The target is the skipped scenes plus the level wrapped round the courses: level 4 with 1
    // skipped and 3 courses gives 1 + 4 % 3 = 2. A negative level wraps upwards, so -1 gives 1 + 2
    // = 3. With no courses there is nothing to pick and the result is -1.
    const struct {
        int level;
        int scenesToSkip;
        int courses;
        int target;
    } cases[] = {
        {0, 1, 3, 1},  {2, 1, 3, 3}, {4, 1, 3, 2}, {1, 1, 3, 2},  {3, 1, 3, 1},
        {-1, 1, 3, 3}, {7, 1, 1, 1}, {5, 2, 2, 3}, {0, 1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.level << ", skip " << c.scenesToSkip << ", courses " << c.courses);
        EXPECT_EQ(SceneLoader::TargetSceneIndex(c.level, c.scenesToSkip, c.courses), c.target);
    }
}

TEST_F(SceneLoaderTest, TheCourseSceneOfTheStoredLevelIsTheOneThatRunsAndLoadsItsSave) {
    // With courseScenes 0 and one scene skipped, the four scenes leave three courses, so level 2
    // runs in 1 + 2 % 3 = 3. Limiting the courses to two sends the same level to 1 + 2 % 2 = 1,
    // and index 3 is never reached.
    const struct {
        int storedLevel;  // -1: none stored
        int scenesToSkip;
        int courseScenes;  // 0: the rest of the build list
        int runs;
    } cases[] = {
        // Four scenes: the start scene and three courses.
        {-1, 1, 0, 1},
        {0, 1, 0, 1},
        {2, 1, 0, 3},
        {4, 1, 0, 2},
        // Two courses and then a development scene that no level may reach.
        {1, 1, 2, 2},
        {2, 1, 2, 1},
        // Without scenes to skip every course scene stays, whatever the level.
        {2, 0, 0, 1},
        {4, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.storedLevel << ", skip " << c.scenesToSkip);
        Restart();
        FakeCourseSave::Reset();
        // When storedLevel is -1 the key is not written below, so a level left by an earlier case
        // has to be gone.
        ty::Settings().RemoveAll();
        if (c.storedLevel >= 0)
            ty::Settings().SetInt(KestroGames::Player::levelkey, c.storedLevel);
        RegisterScenes({{"start", [] {}},
                        {"course 1", CourseScene(c.scenesToSkip, c.courseScenes)},
                        {"course 2", CourseScene(c.scenesToSkip, c.courseScenes)},
                        {"course 3", CourseScene(c.scenesToSkip, c.courseScenes)}});
        // Each case enters at index 1, whatever its level. For level 2 with three courses, the
        // loader there must move on to index 3 without loading the save, or the load count would
        // be 2.
        GetEngine().GetScenes().LoadNow(1);
        RunSeconds(2.0);
        EXPECT_EQ(Active(), c.runs);
        EXPECT_EQ(FakeCourseSave::loads, 1) << "only the scene that stays loads its save";
        // With no level stored the loader writes 0 itself, so the fallback of -1 must not come
        // back.
        EXPECT_EQ(ty::Settings().GetInt(KestroGames::Player::levelkey, -1), std::max(c.storedLevel, 0));
        ASSERT_TRUE(SceneLoader::Instance);
        EXPECT_EQ(SceneLoader::Instance->currentLevel, std::max(c.storedLevel, 0));
        EXPECT_TRUE(SceneLoader::Instance->IsRevealed());
    }
}

TEST_F(SceneLoaderTest, TheBarStandsAtAFifthWhileTheSaveLoadsThenFillsInAboutFourTenthsOfASecond) {
    // The same times must hold at 60, 30 and 144 frames per second, so the fill has to follow
    // elapsed time and not a count of frames.
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(frame);
        Restart();
        FakeCourseSave::Reset();
        // Must come after Reset, which puts the value back to 4.
        FakeCourseSave::framesToLoad = 6;
        LoadScene(CourseScene(0, 0));
        RunFrames(1, frame);
        EXPECT_TRUE(OverlayShown());
        EXPECT_EQ(SceneLoader::Instance->loadingText->Text(), "Loading...");
        float lastBar = Bar();
        double fillStart = -1.0, revealedAt = -1.0;
        // The limit ends the loop if the overlay never hides; even at 144 frames per second it
        // allows almost 14 s. In that case revealedAt stays at -1 and the assertion after the loop
        // fails.
        for (int i = 0; i < 2000 && revealedAt < 0; ++i) {
            RunFrames(1, frame);
            const float bar = Bar();
            EXPECT_GE(bar, lastBar) << "the bar never goes back";
            if (FakeCourseSave::loads == 1 && FakeCourseSave::loadsFinished == 0) {
                EXPECT_FLOAT_EQ(bar, 0.2f) << "a fifth while the save loads";
            }
            // The bar is first seen above a fifth at the end of a frame that already filled part
            // of it, so the start is put one frame back.
            if (fillStart < 0 && bar > 0.2f)
                fillStart = ty::Time::Now() - frame;
            if (!OverlayShown())
                revealedAt = ty::Time::Now();
            lastBar = bar;
        }
        EXPECT_EQ(FakeCourseSave::loadsFinished, 1);
        ASSERT_GE(revealedAt, 0.0);
        EXPECT_FLOAT_EQ(Bar(), 1.0f);
        // Filling from 0.2 to 1 in 0.4 s is a rate of 2 per second. The reveal is noticed only at
        // the end of a frame, hence a tolerance of one frame.
        EXPECT_NEAR(revealedAt - fillStart, 0.4, frame + 1e-4);
    }
}

TEST_F(SceneLoaderTest, WithoutItsSaveHelperTheOverlayNeverHidesAndWithoutAnyLinkTheCourseStartsUnsaved) {
    LoadScene(CourseScene(0, 0, false));
    RunSeconds(5.0);
    EXPECT_TRUE(OverlayShown());
    // Not yet at a fifth: the bar stays empty until a save helper has been found.
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    // A save helper that turns up late is found and loaded.
    ty::SceneObject::Create("late save").Add<FakeCourseSave>();
    // Enough for the four frames the fake takes to load and the 0.4 s of filling.
    RunSeconds(1.0);
    EXPECT_EQ(FakeCourseSave::loadsFinished, 1);
    EXPECT_FALSE(OverlayShown());

    // Unlike a connected link whose helper is missing, which keeps the loader waiting, having no
    // link at all lets it carry on.
    KestroGames::CourseSaveLink::Disconnect();
    Restart();
    LoadScene(CourseScene(0, 0, false));
    RunSeconds(1.0);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(log_->Contains("no course save is connected"));
}

}  // namespace
