/*
 * Deactivates the scene object that carries this component.
 */
#include "game/LevelKit/AnimationEventHelper.h"

#include "engine/core/SceneObject.h"

void AnimationEventHelper::DisableObject() {
    GetObject().SetActive(false);
}
