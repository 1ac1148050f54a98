// The first course as the player meets it: its scores, the celebration of a new best, the leaderboard
// that hears of it, the sound manager, and a camera that opens on the figure.
#include <optional>
#include <string_view>
#include <vector>

#include "content/BuildList.h"
#include "content/CourseLayers.h"
#include "content/CourseMachines.h"
#include "content/CourseScene.h"
#include "content/DemoCourse.h"
#include "content/ServiceSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"
#include "engine/press/PressRouter.h"
#include "engine/render/Camera.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalGamesService.h"
#include "engine/services/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Autoplay/CameraMoves.h"
#include "game/Course/CustomScrollRect.h"
#include "game/Course/ObstacleStore.h"
#include "game/Course/ObstacleUI.h"
#include "game/Course/Ragdoll.h"
#include "game/Economy/MachineGroup.h"
#include "game/Economy/MapDragController.h"
#include "game/Economy/ProductionUpgradeMenu.h"
#include "game/HighScore.h"
#include "game/LeaderboardManager.h"
#include "game/Services/Analytics/KestroAnalytics.h"
#include "game/Template/SoundManager.h"
#include "game/Template/UiParticlePlayer.h"
#include "game/Tutorial.h"
#include "support/EngineTest.h"

namespace content {
namespace {

class CourseSceneTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScenes();
        LoadCourse();
    }
    void LoadCourse() { GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName)); }

    static ty::SceneObject& Named(std::string_view name) {
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Name() == name && !o->IsTemplate() && !o->IsDestroyed())
                return *o;
        }
        ADD_FAILURE() << "no object named " << name;
        static ty::SceneObject* none = nullptr;
        return *none;
    }
    static ty::Vec2 ScreenCentre(const ty::TextLabel& label) {
        return label.GetObject().Get<ty::UiRect>()->ScreenRect().Center();
    }
    static ty::LocalGamesService* Games() {
        return dynamic_cast<ty::LocalGamesService*>(ty::FindService<ty::GamesService>());
    }
};

TEST_F(CourseSceneTest, ANewBestFliesOntoTheBestNumberIsKeptAndReported) {
    RunFrames(5);  // signed in by now
    KestroGames::HighScore* scores = KestroGames::HighScore::Instance.Get();
    ASSERT_NE(scores, nullptr);
    ASSERT_TRUE(scores->highScoreAnimator && scores->startPos && scores->attractorTransform);
    const ty::TextLabel& best = *scores->highscoreUItext;
    const ty::TextLabel& flying = *scores->highscoreText;
    const ty::TextLabel& caption = *Named("Best caption").Get<ty::TextLabel>();
    EXPECT_EQ(best.Text(), "0");
    EXPECT_EQ(caption.Text(), "Best");

    scores->AddScore(12);
    scores->ResetScore();
    ASSERT_TRUE(scores->IsCelebrating());
    RunFrames(1);
    EXPECT_TRUE(flying.GetObject().IsActive());
    EXPECT_TRUE(scores->highScoreAnimator->IsEnabled()) << "the animator runs during the spiral";
    // Just before the end of the flight the text sits on the best number, shrunk to its size.
    bool landed = false;
    for (int frame = 0; frame < 120 && !landed; ++frame) {
        const ty::Vec2 last = ScreenCentre(flying);
        RunFrames(1);
        landed = !flying.GetObject().IsActive();
        if (landed) {
            EXPECT_NEAR(glm::distance(last, ScreenCentre(best)), 0.0f, 2.0f) << "lands on the best number";
            EXPECT_LT(flying.GetTransform().LocalScale().x, 1.0f);
        }
    }
    ASSERT_TRUE(landed) << "the celebration ends";
    RunFrames(2);
    EXPECT_FALSE(scores->IsCelebrating());
    EXPECT_EQ(best.Text(), "12");
    EXPECT_EQ(caption.Text(), "Best") << "showing the best never overwrites its caption";

    ASSERT_NE(LeaderboardManager::Instance.Get(), nullptr);
    EXPECT_EQ(LeaderboardManager::Instance->leaderBoardId, LoadServiceSettings().leaderboardId);
    ty::LocalGamesService* games = Games();
    ASSERT_NE(games, nullptr);
    const std::vector<ty::LeaderboardEntry> board =
        games->ReadBoard(LeaderboardManager::Instance->leaderBoardId);
    ASSERT_FALSE(board.empty());
    EXPECT_EQ(board[0].score, 12);
}

TEST_F(CourseSceneTest, OneSoundManagerServesEveryLoadOfTheCourse) {
    RunFrames(1);
    SoundManager* sounds = SoundManager::Instance.Get();
    ASSERT_NE(sounds, nullptr);
    EXPECT_TRUE(sounds->openMenuSound && sounds->earnMoneySound && sounds->addCargo && sounds->closeMenu);
    ASSERT_FALSE(sounds->upgradeSounds.empty());
    for (const auto& source : sounds->upgradeSounds)
        EXPECT_TRUE(source);
    // The upgrade sound plays, and the shared guard silences a menu sound right after it.
    SoundManager::Upgrade(0);
    EXPECT_TRUE(sounds->upgradeSounds[0]->IsPlaying());
    SoundManager::OpenMenu();
    EXPECT_FALSE(sounds->openMenuSound->IsPlaying());

    LoadCourse();
    RunFrames(2);
    EXPECT_EQ(SoundManager::Instance.Get(), sounds) << "the first one stays across loads";
    std::vector<SoundManager*> all;
    ty::FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(CourseSceneTest, AnalyticsReportPlayTimeFromTheFirstFrameAcrossLoads) {
    RunFrames(1);
    auto* analytics = KestroGames::Analytics::KestroAnalytics::Instance.Get();
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(ty::Settings().GetFloat(KestroGames::Analytics::KestroAnalytics::MinutesPlaytime), 40.0f);
    LoadCourse();
    RunFrames(2);
    EXPECT_EQ(KestroGames::Analytics::KestroAnalytics::Instance.Get(), analytics);
    std::vector<KestroGames::Analytics::KestroAnalytics*> all;
    ty::FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(ty::Settings().GetFloat(KestroGames::Analytics::KestroAnalytics::MinutesPlaytime), 40.0f)
        << "one start, one step";
    auto* service = dynamic_cast<ty::LocalAnalytics*>(ty::FindService<ty::Analytics>());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->Written(), 1u) << "the scene load wrote the start's event";
}

TEST_F(CourseSceneTest, AnEmptyCourseStartsTheTutorialWithTheFingerOnScreen) {
    RunSeconds(1.0);
    std::vector<Tutorial*> tutorials;
    ty::FindAll(tutorials, false);
    ASSERT_EQ(tutorials.size(), 1u);
    Tutorial& tutorial = *tutorials[0];
    ASSERT_TRUE(tutorial.buyDedoTutorial && tutorial.stairTutorial && tutorial.targetPosition);
    EXPECT_TRUE(tutorial.buyDedoTutorial->IsActiveInTree());
    EXPECT_TRUE(tutorial.confettiPlayer) << "the wallet's particle player plays the confetti";
    const ty::Rect finger = tutorial.buyDedoTutorial->Get<ty::UiRect>()->ScreenRect();
    const ty::Vec2 screen(float(ty::Screen::Width()), float(ty::Screen::Height()));
    EXPECT_TRUE(finger.Center().x > 0.0f && finger.Center().x < screen.x && finger.Center().y > 0.0f &&
                finger.Center().y < screen.y * 0.5f)
        << "low on the screen, where the store strip runs";

    // Right over the cheapest offer's buy button, and not inside the scrolling strip, which clips away
    // whatever stands above its edge.
    const KestroGames::Tumbleyard::ObstacleUI* cheapest = nullptr;
    for (const auto& offer : KestroGames::Tumbleyard::ObstacleStore::Instance->obstacleUIs) {
        if (!cheapest || offer->currentPrice < cheapest->currentPrice)
            cheapest = offer.Get();
    }
    ASSERT_NE(cheapest, nullptr);
    const ty::Rect button = cheapest->buyButton->Get<ty::UiRect>()->ScreenRect();
    EXPECT_GT(finger.Center().x, button.min.x);
    EXPECT_LT(finger.Center().x, button.max.x);
    EXPECT_GE(finger.min.y, button.max.y - 1.0f) << "above the button";
    EXPECT_EQ(tutorial.buyDedoTutorial->FindInParents<KestroGames::Tumbleyard::CustomScrollRect>(), nullptr)
        << "drawn outside the strip's clip";
}

TEST_F(CourseSceneTest, TheCameraOpensOnTheFigureAndFollowsItUntilThePlayerPans) {
    RunFrames(2);
    ty::Camera* camera = ty::Camera::Main();
    ASSERT_NE(camera, nullptr);
    MapDragController* drag = MapDragController::Instance.Get();
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->followRagdoll());
    // The figure stands near the middle of the screen and fills a fair part of its height.
    const ty::Vec3 hips = Ragdoll::Instance->hips->GetTransform().Position();
    const ty::Vec3 onScreen = camera->WorldToScreen(hips);
    const ty::Vec3 head = camera->WorldToScreen(hips + ty::Vec3(0, 0.9f, 0));
    const ty::Vec3 feet = camera->WorldToScreen(hips - ty::Vec3(0, 0.9f, 0));
    const float width = float(ty::Screen::Width()), height = float(ty::Screen::Height());
    EXPECT_NEAR(onScreen.x / width, 0.5f, 0.05f) << "in line with the figure";
    EXPECT_NEAR(onScreen.y / height, 0.5f, 0.1f);
    EXPECT_GT((head.y - feet.y) / height, 0.08f) << "the figure reads at a glance";

    // Zoomed all the way out the whole course is in view: the start platform and the spring's floor.
    camera->SetFieldOfView(drag->maxZoom);
    drag->SetFollowRagdoll(false);
    camera->GetTransform().SetPosition({-30.0f, 8.0f, 3.0f});
    for (const ty::Vec3& p : {CourseLayout::FigureStart(), ty::Vec3(0, CourseLayout::kFloorTop, 8.0f)}) {
        const ty::Vec3 s = camera->WorldToScreen(p);
        EXPECT_GT(s.x, 0.0f);
        EXPECT_LT(s.x, width);
        EXPECT_GT(s.y, 0.0f);
        EXPECT_LT(s.y, height);
    }
}

TEST_F(CourseSceneTest, TheUpgradeMarkerKeepsClearOfTheOfflineBannerEvenAtItsLargestPulse) {
    const ty::Rect banner = Named("Offline banner").Get<ty::UiRect>()->ScreenRect();
    ty::SceneObject& open = Named("Upgrades button");
    ty::Transform* mark = open.GetTransform().FindChild("Upgrade available");
    ASSERT_NE(mark, nullptr);
    const ty::Rect marker = mark->GetObject().Get<ty::UiRect>()->ScreenRect();
    const ty::Rect button = open.Get<ty::UiRect>()->ScreenRect();
    // The marker pulses up to 1.2 times its size about its centre.
    const ty::Vec2 half = 0.5f * 1.2f * marker.Size();
    const ty::Rect pulsed{marker.Center() - half, marker.Center() + half};
    EXPECT_GE(banner.min.x - pulsed.max.x, 5.0f) << "the marker touches the banner";
    EXPECT_LE(pulsed.max.x, button.max.x + 0.01f) << "the marker leaves its button's corner";
    EXPECT_LE(pulsed.max.y, button.max.y + 0.01f);
}

TEST_F(CourseSceneTest, TheZoomSliderStepsAsideWhileAMachinePanelShows) {
    RunFrames(3);
    ty::Slider* zoom = ty::FindFirst<ty::Slider>(true);
    ASSERT_NE(zoom, nullptr);
    KestroGames::MachineGroup* group = ty::FindFirst<KestroGames::MachineGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(zoom->GetObject().IsActive());
    group->MouseDown();
    RunFrames(1);
    const KestroGames::ProductionUpgradeMenu& menu = *group->productionUpgradeMenu;
    ASSERT_TRUE(menu.unlockUI->GetObject().IsActiveInTree() || menu.upgradeUI->GetObject().IsActiveInTree());
    EXPECT_FALSE(zoom->GetObject().IsActive()) << "the slider stands over the open machine panel";
    group->CloseAllMenus();
    RunFrames(1);
    EXPECT_TRUE(zoom->GetObject().IsActive()) << "the slider did not come back";
}

// The tutorial guides a player through an empty course; a course that opens full of demo hazards is no
// such course, and nothing of the tutorial shows on it.
TEST_F(CourseSceneTest, TheTutorialShowsOnTheEmptyCourseAndNotOnADemoArrangement) {
    const struct Case {
        const char* course;
        bool demo;
        bool shown;
    } cases[] = {
        {"the player's own, empty", false, true},
        {"a demo arrangement", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        std::optional<DemoCourseChoice> demo;
        if (c.demo)
            demo.emplace();
        LoadCourse();
        RunSeconds(1.0);
        std::vector<Tutorial*> tutorials;
        ty::FindAll(tutorials, true);
        ASSERT_EQ(tutorials.size(), 1u);
        const Tutorial& tutorial = *tutorials[0];
        EXPECT_EQ(tutorial.buyDedoTutorial->IsActiveInTree(), c.shown) << "the finger at the buy button";
        for (const ty::Ref<ty::SceneObject>& part :
             {tutorial.stairTutorial, tutorial.cameraFollowHint, tutorial.zoomCameraHint})
            EXPECT_FALSE(part->IsActiveInTree()) << part->Name();
        EXPECT_EQ(tutorial.tutorialPlayed, !c.shown) << "what waits for the tutorial (the shop) goes on";
    }
}

// The course leaves its walls and coins out of presses for as long as it runs; the next scene starts with
// every layer pressable.
TEST_F(CourseSceneTest, TheCourseNarrowsThePressableLayersForItsOwnTimeOnly) {
    const ty::PressRouter* router = ty::PressRouter::Find();
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->PressableLayers(), kPressableLayers);
    GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf("shell"));
    EXPECT_EQ(router->PressableLayers(), ty::Layers::kAll);
    LoadCourse();
    EXPECT_EQ(router->PressableLayers(), kPressableLayers);
}

// While the camera follows the figure lying on the floor, the machine yard and the groups' price tags lie
// in the middle of the screen (at the course's opening zoom): the zoom bar on the right edge stands above
// them, so a tag at the right edge is not hidden behind it.
TEST_F(CourseSceneTest, TheZoomBarStandsAboveTheMachineYardWhileTheCameraFollowsTheFigureOnTheFloor) {
    RunFrames(2);
    const MapDragController& drag = *MapDragController::Instance;
    ty::Camera& camera = *ty::Camera::Main();
    const ty::Rect bar = drag.zoomSlider->GetObject().Get<ty::UiRect>()->ScreenRect();
    const ty::Vec3 figureOnFloor(0.0f, CourseLayout::kFloorTop + 0.15f, 0.0f);
    for (float z : {0.0f, 8.0f, -8.0f}) {
        SCOPED_TRACE(z);
        // Where following puts the camera (its height over the figure as it woke, in line with it).
        camera.GetTransform().SetPosition(
            ty::Vec3(camera.GetTransform().Position().x, figureOnFloor.y + drag.startOffset.y, z));
        // The price tags stand beside the groups, from 0.2 m to 0.9 m over the floor.
        const float yardDepth = CourseMachineLayout::kYardDepth;
        for (float height : {0.0f, 0.55f, 0.9f}) {
            const ty::Vec3 top =
                camera.WorldToScreen(ty::Vec3(yardDepth, CourseLayout::kFloorTop + height, z));
            EXPECT_LT(top.y, bar.min.y) << "the zoom bar covers the yard " << height << " m over the floor";
        }
    }
}

// The autoplay grips hazards and starts its map drags only inside its work area; a press there on one of
// the buttons down the left edge is the button's alone, so the work area leaves that column out and a
// hazard behind a button is brought out from under it first.
TEST_F(CourseSceneTest, TheAutoplaysWorkAreaLeavesOutTheButtonsDownTheLeftEdge) {
    RunFrames(2);
    KestroGames::Autoplay::CameraMoves moves;
    ty::Rect area;
    ASSERT_TRUE(moves.WorkArea(area));
    for (const char* name : {"Upgrades button", "Next course button", "Open shop", "More button"}) {
        const ty::Rect button = Named(name).Get<ty::UiRect>()->ScreenRect();
        EXPECT_GE(area.min.x, button.max.x) << name;
    }
}

}  // namespace
}  // namespace content
