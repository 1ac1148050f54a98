/*
 * Tests the layer of the object entering against a mask and, on a match, sets a trigger on the
 * animator.
 */
#include "game/LevelKit/EnableOnEntry.h"

#include "engine/core/SceneObject.h"
#include "engine/render/AnimationController.h"
#include "game/LevelKit/LevelKitRules.h"

void EnableOnEntry::OnTriggerBegin(ty::Collider& other) {
    if (animator && LevelKit::InLayerMask(playerLayer, LevelKit::EnteringObject(other).Layer()))
        animator->SetTrigger(kActivateTrigger);
}
