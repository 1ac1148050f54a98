/*
 * Turns the first matching trigger entry into a level win, with crossed as the latch until the
 * next level is prepared.
 */
#include "game/LevelKit/Meta.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEffect.h"
#include "game/LevelKit/LevelKitRules.h"
#include "game/Template/GameManager.h"

void Meta::OnEnabled() {
    GameManager::OnPrepareLevel.Add(this, [this] { crossed = false; });
}

void Meta::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

void Meta::OnTriggerBegin(ty::Collider& other) {
    if (crossed || !LevelKit::InLayerMask(playerLayer, LevelKit::EnteringObject(other).Layer()))
        return;
    // Set before the win is reported, so a second collider of the same player cannot finish the
    // level again.
    crossed = true;
    for (const ty::Ref<ty::ParticleEffect>& effect : particles) {
        if (effect)
            effect->Play();
    }
    if (GameManager::Instance)
        GameManager::Instance->LevelFinish(true);
}
