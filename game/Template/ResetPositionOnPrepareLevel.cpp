/*
 * Returns a rigid body to a remembered position on the game manager's prepare event. The
 * subscription lasts while the component is enabled, and the handler records the start lazily, on
 * its first run.
 */
#include "game/Template/ResetPositionOnPrepareLevel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/Template/GameManager.h"

void ResetPositionOnPrepareLevel::OnEnabled() {
    GameManager::OnPrepareLevel.Add(this, [this] { Prepare(); });
}

void ResetPositionOnPrepareLevel::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

void ResetPositionOnPrepareLevel::Prepare() {
    if (ty::NearlyEqual(startPos, kNoStart))
        startPos = GetTransform().Position();
    if (!rb) {
        ty::Log::Warning("ResetPositionOnPrepareLevel '{}': no rigid body configured; nothing to reset",
                         GetObject().Name());
        return;
    }
    // Both velocities are zeroed along with the move, so the body does not carry its old motion
    // into the new level.
    rb->GetTransform().SetPosition(startPos);
    rb->SetAngularVelocity(ty::Vec3(0.0f));
    rb->SetVelocity(ty::Vec3(0.0f));
    rb->GetTransform().SetRotation(ty::IdentityRotation());
}
