/*
 * Sorts each new contact by the other object's layer into an obstacle hit, a lost level, or both
 * in that order. A hit plays a haptic, raises the static event and throws the body; a loss goes to
 * the game manager.
 */
#include "game/RagdollKit/ObstacleHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/Haptics.h"
#include "engine/services/Service.h"
#include "game/Template/GameManager.h"

namespace {

// False without a game manager, which lets OnContactBegin use Instance with no check of its own.
bool LevelPlayed() {
    return GameManager::Instance && !GameManager::Instance->gameOver;
}

}  // namespace

void ObstacleHandler::OnFirstFrame() {
    // Replaces whatever was assigned to rb before the first frame.
    rb = Get<ty::RigidBody>();
}

void ObstacleHandler::OnEnabled() {
    GameManager::OnPrepareLevel.Add(this, [this] { Prepare(); });
}

void ObstacleHandler::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

void ObstacleHandler::OnContactBegin(const ty::Contact& contact) {
    if (!contact.otherObject)
        return;
    const uint32_t bit = 1u << contact.otherObject->Layer();
    if ((obstacleLayer & bit) && LevelPlayed()) {
        if (ty::Haptics* haptics = ty::FindService<ty::Haptics>())
            haptics->Play(ty::HapticPreset::RigidImpact);
        HitObstacle();
    }
    // The level's state is asked again, because a listener of OnHitObstacle could have ended the
    // level just before.
    if ((failLayer & bit) && LevelPlayed())
        GameManager::Instance->LevelFinish(false);
}

void ObstacleHandler::HitObstacle() {
    // Listeners run before the body gets its new velocity, and also when there is no body.
    OnHitObstacle.Raise();
    if (rb)
        rb->SetVelocity(hitForce);
    else
        ty::Log::Warning("ObstacleHandler '{}': no rigid body to throw", GetObject().Name());
}

void ObstacleHandler::Prepare() {
    if (bike)
        bike->GetObject().SetActive(true);
    if (character)
        character->GetObject().SetActive(true);
}
