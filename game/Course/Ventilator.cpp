/*
 * Pushes the figure on each trigger begin and stay, and notes when a visit to the wind started.
 */
#include "game/Course/Ventilator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

void Ventilator::OnTriggerBegin(ty::Collider& other) {
    Blow(other);
}

void Ventilator::OnTriggerStay(ty::Collider& other) {
    Blow(other);
}

void Ventilator::Blow(ty::Collider& other) {
    if (!IsRagdoll(other.GetObject()))
        return;
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (!ragdoll || !windField)
        return;
    ragdoll->ApplyForces(windField->Up() * hitForce, other.AttachedBody(), ty::ForceKind::Continuous);
    const uint64_t step = ty::Time::PhysicsStepIndex();
    // Several parts can push within one step without starting a visit. After a push in step 100,
    // one in 101 continues the visit, while one in 102 starts a new one.
    if (!pushedBefore_ || step > lastPushStep_ + 1)
        visitStartedAt_ = ty::Time::Now();
    pushedBefore_ = true;
    lastPushStep_ = step;
}

}  // namespace KestroGames::Tumbleyard
