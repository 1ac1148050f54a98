/*
 * Polls pointer and touches every frame; an accepted press calls StartGame and deactivates this
 * object, which keeps the same press from starting the level again.
 */
#include "game/Template/TapToPlay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/Template/GameManager.h"

void TapToPlay::OnFirstFrame() {
    game = GameManager::Instance;
}

void TapToPlay::OnFrame() {
    if (!ty::Input::PointerHeld() && ty::Input::TouchCount() == 0)
        return;
    if (ignorePressesOnWidgets) {
        if (ty::UiSystem* ui = ty::UiSystem::Find(); ui && ui->PressStartedOnWidget())
            return;
    }
    // Without a manager the layer stays up, and the flag keeps a held finger from logging every
    // frame.
    if (!game) {
        if (!warned_)
            ty::Log::Warning("TapToPlay '{}': no GameManager in the scene; a tap cannot start a level",
                             GetObject().Name());
        warned_ = true;
        return;
    }
    game->StartGame();
    GetObject().SetActive(false);
}
