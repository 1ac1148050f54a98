/*
 * Brings the game into the scene that matches the stored level and reveals it once its save has
 * loaded. The first frame shows the overlay, reads the level and either loads another scene or
 * starts the reveal routine here. That routine drives the bar through the connection check, the
 * load and the final fill, then hides the overlay.
 */
#include "game/Template/SceneLoader.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/SaveLoad/CourseSaveLink.h"
#include "game/SaveLoad/Player.h"

namespace {
constexpr int kFramesBeforeLoad = 2;
constexpr int kFramesAfterLoad = 3;

int StoredCourseLevel() {
    ty::SettingsStore& settings = ty::Settings();
    const char* key = KestroGames::Player::levelkey;
    // The first run stores 0, so the key exists from then on.
    if (!settings.Has(key)) {
        settings.SetInt(key, 0);
        return 0;
    }
    return settings.GetInt(key);
}
}  // namespace

void SceneLoader::OnWake() {
    Instance = this;
}

void SceneLoader::OnFirstFrame() {
    if (parent)
        parent->SetActive(true);
    SetBar(0.0f);
    if (loadingText)
        loadingText->SetText(kLoadingText);
    currentLevel = StoredCourseLevel();
    LoadSceneByIndex(currentLevel);
}

int SceneLoader::TargetSceneIndex(int index, int scenesToSkip, int courseCount) {
    const int courses = courseCount;
    if (courses <= 0)
        return -1;
    // A negative stored level would otherwise pick a scene before the first course.
    const int wrapped = ((index % courses) + courses) % courses;
    return scenesToSkip + wrapped;
}

void SceneLoader::LoadSceneByIndex(int index) {
    if (scenesToSkip != 0) {
        const int rest = ty::Scenes::Count() - scenesToSkip;
        // A count of 0 or one larger than the scenes that remain falls back to the remainder: 6
        // scenes with 1 skipped leave 5.
        const int courses = courseScenes > 0 && courseScenes < rest ? courseScenes : rest;
        const int target = TargetSceneIndex(index, scenesToSkip, courses);
        if (target < 0) {
            ty::Log::Error(
                "SceneLoader '{}': scenesToSkip {} leaves no course scene in a build list of {}; "
                "staying in this scene",
                GetObject().Name(), scenesToSkip, ty::Scenes::Count());
        } else if (target != ty::Scenes::ActiveIndex()) {
            ty::Scenes::Load(target);
            // The reveal is not started here, since this scene is being replaced. When the target
            // is already active, control falls through instead, which prevents endless reloading.
            return;
        }
    }
    StartRoutine(GameStart());
}

void SceneLoader::SetBar(float amount) {
    if (loadingBar)
        loadingBar->SetFillAmount(std::min(amount, 1.0f));
}

ty::Routine SceneLoader::GameStart() {
    for (int i = 0; i < kFramesBeforeLoad; ++i)
        co_await ty::EndOfFrame();
    if (!KestroGames::CourseSaveLink::IsConnected()) {
        ty::Log::Info("SceneLoader '{}': no course save is connected; the course starts without its save",
                      GetObject().Name());
    } else {
        // Waits without a time limit: a connected save whose helper does not appear keeps the
        // overlay up.
        while (!KestroGames::CourseSaveLink::HelperPresent())
            co_await ty::EndOfFrame();
    }
    progress_ = kLoadStartProgress;
    SetBar(progress_);
    co_await KestroGames::CourseSaveLink::Load();
    for (int i = 0; i < kFramesAfterLoad; ++i)
        co_await ty::EndOfFrame();
    // Filling from 0.2 to 1 at 2 per second takes about 0.4 s. Progress may pass 1 on the last
    // step; the bar itself is capped.
    while (progress_ < 1.0f) {
        co_await ty::EndOfFrame();
        progress_ += kFillPerSecond * ty::Time::Delta();
        SetBar(progress_);
    }
    if (parent)
        parent->SetActive(false);
    revealed_ = true;
}
