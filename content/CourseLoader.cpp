/*
 * Builds the loading overlay with its title, text and progress bar, and hands the same overlay and
 * bar to the Player and to the SceneLoader, so both drive one screen. The overlay is built first
 * because the loader takes pointers to its parts. StoreLevelForCourseScene is separate from the
 * building: it changes the stored level so that it matches a course scene opened directly.
 */
#include "content/CourseLoader.h"

#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/FrameRateLimiter.h"
#include "game/Template/ResetScene.h"
#include "game/Template/SceneLoader.h"

namespace content {

namespace {
using ty::Vec2;
using ty::Vec4;

// Over the course's interface, under the consent panels.
constexpr int kOverlaySortOrder = 800;
constexpr Vec4 kOverlay{0.16f, 0.24f, 0.36f, 1.0f};
constexpr Vec4 kBarBack{0.08f, 0.10f, 0.14f, 1.0f};
}  // namespace

SceneLoader& BuildCourseLoader(KestroGames::Player& player) {
    using namespace ui;
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Loading canvas", kOverlaySortOrder);
    ty::SceneObject& overlay = ty::SceneObject::Create("Loading overlay", &canvas.GetTransform());
    overlay.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // The overlay catches every press while it shows, so nothing under it reacts.
    overlay.Add<ty::Image>().color = kOverlay;
    ty::Transform& o = overlay.GetTransform();
    Label(o, "Loading title", "Tumbleyard", Vec2(0.5f), Vec2(0, 420), Vec2(1000, 220), 150.0f).style.bold =
        true;
    ty::TextLabel& text =
        Label(o, "Loading text", SceneLoader::kLoadingText, Vec2(0.5f), Vec2(0, 90), Vec2(800, 100), 56.0f);
    ty::SceneObject& back = Box(o, "Loading bar back", Vec2(0.5f), Vec2(0, -40), Vec2(760, 60));
    back.Add<ty::Image>().color = kBarBack;
    ty::SceneObject& fill = Box(back.GetTransform(), "Loading bar", Vec2(0.5f), Vec2(0.0f), Vec2(740, 44));
    ty::Image& bar = fill.Add<ty::Image>();
    bar.color = kButton;
    bar.fill = ty::ImageFill::Horizontal;
    bar.fillAmount = 0.0f;
    bar.raycastTarget = false;
    overlay.SetActive(false);

    // One overlay for the scene: the Player's own loading screen shows the same one.
    player.loadingScreen = &overlay;
    player.fillLoadingImage = &bar;

    // The loader gets an object of its own outside the overlay, so switching the overlay off does
    // not switch off the loader, the reset or the frame-rate limiter.
    ty::SceneObject& loaderObject = ty::SceneObject::Create("Scene loader");
    auto& loader = loaderObject.Add<SceneLoader>();
    loader.parent = &overlay;
    loader.loadingBar = &bar;
    loader.loadingText = &text;
    loader.scenesToSkip = kScenesBeforeCourses;
    loader.courseScenes = kCourseScenes;
    loaderObject.Add<ResetScene>();
    loaderObject.Add<FrameRateLimiter>();
    return loader;
}

// A stored level is round * kCourseScenes + course. With 7 stored and build index 4, the course is
// 4 - 1 = 3 and the round is 7 / 5 = 1, so 1 * 5 + 3 = 8 is written. The new level may also be
// lower: 7 stored and build index 1 gives 5.
void StoreLevelForCourseScene(int sceneIndex) {
    const int course = sceneIndex - kScenesBeforeCourses;
    if (course < 0 || course >= kCourseScenes)
        return;
    ty::SettingsStore& settings = ty::Settings();
    const char* key = KestroGames::Player::levelkey;
    // A missing key counts as level 0, so opening the first course on a fresh store writes
    // nothing.
    const int stored = settings.Has(key) ? settings.GetInt(key) : 0;
    // A negative stored level counts as round 0 and fails the test below, so it is replaced even
    // when the course is 0.
    const int round = stored >= 0 ? stored / kCourseScenes : 0;
    if (stored >= 0 && stored % kCourseScenes == course)
        return;
    const int level = round * kCourseScenes + course;
    ty::Log::Info("course scene {} opened by hand: the stored course level goes from {} to {}", sceneIndex,
                  stored, level);
    settings.SetInt(key, level);
}

}  // namespace content
