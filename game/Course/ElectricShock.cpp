/*
 * Chooses by the height of the hips between an immediate jolt and the Shock routine, which freezes
 * the hips, waits, then drags them. isPlaying ties the two together: while it is set, further
 * touches are ignored, and LetGo reads it to tell whether there is a shock to end. Reset,
 * disabling and destruction all finish through LetGo.
 */
#include "game/Course/ElectricShock.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

namespace {
// Looked up anew at each use, because the figure may go away while the routine waits; null when
// there is none.
ty::RigidBody* FigureHips() {
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    return ragdoll ? ragdoll->hips.Get() : nullptr;
}
}  // namespace

void ElectricShock::RagdollCollision(const ty::Contact& /*collision*/) {
    // The posts only stand there; the field is what shocks.
}

void ElectricShock::RagdollTrigger(ty::Collider& other) {
    if (isPlaying)
        return;
    ty::RigidBody* hips = FigureHips();
    if (!hips)
        return;
    const ty::Vec3 p = hips->GetTransform().Position();
    // Without its markers the field has no band: every touch is a jolt from below.
    const float top = maxY ? maxY->Position().y : GetPosition().y;
    const float bottom = minY ? minY->Position().y : GetPosition().y;
    // Hips exactly at either edge count as inside the band.
    if (p.y < bottom || p.y > top) {
        ShockOnce(p.y > top, other, p);
        return;
    }
    shockCoro = StartRoutine(Shock(&other, p));
}

void ElectricShock::ShockOnce(bool above, ty::Collider& other, const ty::Vec3& pos) {
    const float now = ty::Time::Now();
    // An ignored touch leaves lastShockTime alone, so constant contact cannot stretch the gap:
    // after a jolt at 10.0, a touch at 10.6 does nothing and one at 11.0 jolts again.
    if (now - lastShockTime < kJoltGap)
        return;
    lastShockTime = now;
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get())
        ragdoll->ApplyForces(ty::Vec3(0.0f, above ? -hitForce : hitForce, hitForce), ragdoll->hips.Get(),
                             ty::ForceKind::Impulse);
    SpawnCoins(other);
    PlaySparks(pos);
}

void ElectricShock::PlaySparks(const ty::Vec3& at) {
    if (particles.empty())
        return;
    // With three effects, index 4 plays number 1. The index moves on even when the chosen entry is
    // missing, so one gap does not block the rest.
    if (ty::ParticleEffect* sparks = particles[size_t(particleIndex) % particles.size()].Get()) {
        sparks->GetTransform().SetPosition(at);
        sparks->Play();
    }
    ++particleIndex;
}

// The collider is used only before the first wait, so it may go away during the shock; the
// position is passed by value because the routine outlives the call that starts it.
ty::Routine ElectricShock::Shock(ty::Collider* other, ty::Vec3 pos) {
    isPlaying = true;
    shockStartedAt_ = ty::Time::Now();
    if (ty::RigidBody* hips = FigureHips())
        hips->SetKinematic(true);
    PlaySparks(pos);
    SpawnCoins(*other);
    co_await ty::Seconds(shockTime);

    ty::RigidBody* hips = FigureHips();
    if (hips)
        hips->SetKinematic(false);
    const float now = ty::Time::Now();
    // A direction chosen at 10.0 still stands for a shock that reaches this point at 11.5.
    if (hips && now - moveDirectionChangeTime > kDirectionHold) {
        const float towards = minZ ? minZ->Position().z : GetPosition().z;
        moveDirection.z = hips->GetTransform().Position().z < towards ? 1.0f : -1.0f;
        moveDirectionChangeTime = now;
    }
    // Advances by the physics step to match the wait below. With hitForce 6, a step of 0.02 and a
    // z direction of 1, each pass moves the hips 0.12, about 3 units in 0.5 s.
    for (float elapsed = 0.0f; elapsed < moveTime; elapsed += ty::Time::PhysicsStep()) {
        if (ty::RigidBody* dragged = FigureHips()) {
            const ty::Transform& t = dragged->GetTransform();
            dragged->MoveKinematic(t.Position() + moveDirection * hitForce * ty::Time::PhysicsStep(),
                                   t.Rotation());
        }
        co_await ty::NextPhysicsStep();
    }
    isPlaying = false;
}

void ElectricShock::RagdollTriggerExit(ty::Collider& /*other*/) {
    ty::RigidBody* hips = FigureHips();
    if (!hips)
        return;
    // When dragged towards +z with the field at z 5, hips at 2 have yet to pass its centre and
    // stay as they are; at 6 they are through and become simulated again.
    const float h = hips->GetTransform().Position().z, o = GetPosition().z;
    // Still on the side the drag comes from: the shock goes on.
    if ((moveDirection.z > 0.0f && h < o) || (moveDirection.z <= 0.0f && h > o))
        return;
    hips->SetKinematic(false);
}

void ElectricShock::LetGo() {
    // With no shock of its own running, the field must not touch the hips, which something else
    // may be holding kinematic.
    if (!isPlaying)
        return;
    // A stopped routine never reaches its own closing steps, so the flag and the hips are put
    // right here.
    if (shockCoro != ty::RoutineHandle{})
        StopRoutine(shockCoro);
    shockCoro = {};
    isPlaying = false;
    if (ty::RigidBody* hips = FigureHips())
        hips->SetKinematic(false);
}

void ElectricShock::ResetRagdoll() {
    // The figure stands at its start again: a drag still running would pull it off its launch.
    LetGo();
}

void ElectricShock::OnDisabled() {
    Obstacle::OnDisabled();
    // A field that goes away mid-shock would otherwise leave the hips frozen for good.
    LetGo();
}

void ElectricShock::OnDestroyed() {
    LetGo();
}

void ElectricShock::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    tuning.Read("shockTime", shockTime);
    tuning.Read("moveTime", moveTime);
}

float ElectricShock::LastActionTime() const {
    // The times that start far in the past lose to any real one, so the latest touch, jolt or
    // shock start is returned.
    return std::max({collisionTimer, lastShockTime, shockStartedAt_});
}

}  // namespace KestroGames::Tumbleyard
