/*
 * Picks one bone on enable and sets its velocity once, at once or from a later physics step;
 * pending_ carries an unfinished kick between the two.
 */
#include "game/RagdollKit/RagdollBones.h"

#include "engine/core/GameRandom.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

void RagdollBones::OnEnabled() {
    pending_ = false;
    if (bones.empty()) {
        ty::Log::Warning("RagdollBones '{}': no bones to kick", GetObject().Name());
        return;
    }
    lastKicked_ = ty::GameRandom().Range(0, int(bones.size()));
    Kick();
}

void RagdollBones::OnPhysicsStep() {
    if (pending_)
        Kick();
}

void RagdollBones::Kick() {
    const ty::Ref<ty::RigidBody>& bone = bones[size_t(lastKicked_)];
    if (!bone) {
        ty::Log::Warning("RagdollBones '{}': bone {} is gone; no kick", GetObject().Name(), lastKicked_);
        pending_ = false;
        return;
    }
    // While the bone stays out of the simulation, OnPhysicsStep retries the same one every step.
    pending_ = !bone->InSimulation();
    // With forward (0, 0, 1) the velocity becomes (0, 25, -50).
    if (!pending_)
        bone->SetVelocity(ty::Vec3(0.0f, 1.0f, 0.0f) * kKickUp + GetTransform().Forward() * -kKickBack);
}
