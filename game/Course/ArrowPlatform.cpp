/*
 * Adds one impulse per trigger call, rebuilding the vertical part of the shared direction each
 * time while its x and z stay as tuned.
 */
#include "game/Course/ArrowPlatform.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

void ArrowPlatform::RagdollTrigger(ty::Collider& other) {
    // A pad at y 2 and a limb at y 5 give -3; nothing is normalised, so a wider gap pushes harder.
    forceDirection.y = GetTransform().Position().y - other.GetTransform().Position().y;
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get())
        ragdoll->ApplyForces(forceDirection * hitForce, other.AttachedBody(), ty::ForceKind::Impulse);
}

void ArrowPlatform::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    tuning.Read("forceDirection", forceDirection);
}

}  // namespace KestroGames::Tumbleyard
