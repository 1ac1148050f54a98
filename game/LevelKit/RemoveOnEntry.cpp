/*
 * Deactivates its own object rather than destroying it, so the object can be activated again
 * later.
 */
#include "game/LevelKit/RemoveOnEntry.h"

#include "engine/core/SceneObject.h"
#include "game/LevelKit/LevelKitRules.h"

void RemoveOnEntry::OnTriggerBegin(ty::Collider& other) {
    if (LevelKit::InLayerMask(collisionLayer, LevelKit::EnteringObject(other).Layer()))
        GetObject().SetActive(false);
}
