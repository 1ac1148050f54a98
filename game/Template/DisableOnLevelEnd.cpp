/*
 * Listens to the level end only while enabled; `this` is the key by which Remove finds the
 * handler.
 */
#include "game/Template/DisableOnLevelEnd.h"

#include "engine/core/SceneObject.h"
#include "game/Template/GameManager.h"

void DisableOnLevelEnd::OnEnabled() {
    GameManager::OnLevelEnd.Add(this, [this] { LevelEnd(); });
}

void DisableOnLevelEnd::OnDisabled() {
    GameManager::OnLevelEnd.Remove(this);
}

void DisableOnLevelEnd::LevelEnd() {
    GetObject().SetActive(false);
}
