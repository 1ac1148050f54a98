/*
 * Turns trigger steps of the flame into a push, a base hit check and, while isBurning is clear, a
 * burn.
 */
#include "game/Course/FlameThrower.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

void FlameThrower::RagdollTrigger(ty::Collider& other) {
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (ragdoll && windField)
        ragdoll->ApplyForces(windField->Up() * hitForce, other.AttachedBody(), ty::ForceKind::Continuous);
    // The push above comes before the base rule's cool-down check, so it goes on between counted
    // hits.
    Obstacle::RagdollTrigger(other);
    if (!isBurning && ragdoll) {
        isBurning = true;
        ragdoll->Burn();
    }
}

void FlameThrower::CollisionExit() {
    isBurning = false;
    error = false;
}

}  // namespace KestroGames::Tumbleyard
