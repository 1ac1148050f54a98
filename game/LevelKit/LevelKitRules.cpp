/*
 * Answers shared questions about triggers and level state for the components here.
 */
#include "game/LevelKit/LevelKitRules.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Template/GameManager.h"

namespace LevelKit {

ty::SceneObject& EnteringObject(ty::Collider& other) {
    // A body may carry several colliders; they all resolve to its one object.
    if (ty::RigidBody* body = other.AttachedBody())
        return body->GetObject();
    return other.GetObject();
}

bool LevelBeingPlayed() {
    return GameManager::Instance && !GameManager::Instance->gameOver;
}

}  // namespace LevelKit
