/*
 * Filters entries by the layer of the entering object, then either ends the level as lost or
 * enables a pulse.
 */
#include "game/LevelKit/LevelFailTrigger.h"

#include "engine/core/SceneObject.h"
#include "game/LevelKit/LevelKitRules.h"
#include "game/Template/BtnPulse.h"
#include "game/Template/GameManager.h"

void LevelFailTrigger::OnTriggerBegin(ty::Collider& other) {
    ty::SceneObject& entering = LevelKit::EnteringObject(other);
    if (!LevelKit::InLayerMask(collisionLayer, entering.Layer()))
        return;
    if (fail) {
        if (GameManager::Instance)
            GameManager::Instance->LevelFinish(false);
        return;
    }
    // The pulse is looked up on the body's object when the collider has one.
    if (BtnPulse* pulse = entering.Get<BtnPulse>())
        pulse->SetEnabled(true);
}
