/*
 * Counts pointer presses that miss the interface and, on a quick third one, saves the course and
 * loads the start scene. The frame update keeps the timer and counter; the first frame sets the
 * target frame rate.
 */
#include "game/Template/ResetScene.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/SaveLoad/CourseSaveLink.h"

void ResetScene::OnFirstFrame() {
    ty::App::SetTargetFps(kTargetFps);
}

bool ResetScene::OnWidget() {
    ty::UiSystem* ui = ty::UiSystem::Find();
    // Without a UI system no press counts as being on a widget.
    return ui && ui->Raycast(ty::Input::PointerPosition()) != nullptr;
}

void ResetScene::OnFrame() {
    timer += ty::Time::Delta();
    if (ty::Input::PointerPressed() && !OnWidget()) {
        ++counter;
        if (counter > 2 && timer < kWindowSeconds) {
            ty::Log::Info("ResetScene: three quick taps; saving the course and going back to the start");
            // The save comes before the scene load is requested, while the course is still there
            // to be saved.
            KestroGames::CourseSaveLink::Save();
            ty::Scenes::Load(kStartSceneIndex);
            // One series, one save and one load.
            timer = 0.0f;
            counter = 0;
            return;
        }
    }
    if (counter > 0 && timer > kWindowSeconds) {
        timer = 0.0f;
        counter = 0;
    }
}
