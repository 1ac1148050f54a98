/*
 * Listens to the mover's hit event while enabled and turns each accepted hit into a velocity for
 * the body that was hit. The listener is registered under this object's pointer, so disabling has
 * to remove it while mover_ is still set.
 */
#include "game/LevelKit/RigidbodyInteraction.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/LevelKit/CapsuleMover.h"

void RigidbodyInteraction::OnEnabled() {
    mover_ = GetObject().Get<CapsuleMover>();
    if (!mover_) {
        ty::Log::Warning("RigidbodyInteraction on \"{}\" has no CapsuleMover; it pushes nothing",
                         GetObject().Name());
        return;
    }
    mover_->onHit.Add(this, [this](const CapsuleMover::Hit& hit) {
        if (!hit.body || hit.body->IsKinematic() || hit.moveDirection.y < kSteepestDown)
            return;
        const ty::Vec3 push(hit.moveDirection.x, 0.0f, hit.moveDirection.z);
        // Replaces the body's whole velocity, its fall included, because push has a y of 0.
        hit.body->SetVelocity(push * pushPower);
        hit.body->WakeUp();
    });
}

void RigidbodyInteraction::OnDisabled() {
    if (mover_)
        mover_->onHit.Remove(this);
    mover_ = nullptr;
}
