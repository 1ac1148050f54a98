/*
 * The subscription lasts from enabling to disabling, so an object already hidden does not react,
 * and nothing here shows it again.
 */
#include "game/Template/DisableOnPrepareLevel.h"

#include "engine/core/SceneObject.h"
#include "game/Template/GameManager.h"

void DisableOnPrepareLevel::OnEnabled() {
    GameManager::OnPrepareLevel.Add(this, [this] { Disable(); });
}

void DisableOnPrepareLevel::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

void DisableOnPrepareLevel::Disable() {
    GetObject().SetActive(false);
}
