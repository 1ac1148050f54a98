/*
 * Reports to the game manager on the player's entry, the coins first and then the win, before
 * touching the lid. A chest without an animator still pays out and finishes the level.
 */
#include "game/LevelKit/TreasureChest.h"

#include "engine/core/SceneObject.h"
#include "engine/render/AnimationController.h"
#include "game/LevelKit/LevelKitRules.h"
#include "game/Template/GameManager.h"

void TreasureChest::OnTriggerBegin(ty::Collider& other) {
    if (!LevelKit::EnteringObject(other).HasTag(kPlayerTag) || !LevelKit::LevelBeingPlayed())
        return;
    GameManager::Instance->OnCoinCollect(amountOfCoins, true);
    GameManager::Instance->LevelFinish(true);
    if (animator)
        animator->SetBool(kOpenParameter, true);
}
