/*
 * Turns contact and trigger callbacks into hits on the figure and into placement-error updates. An
 * event from the ragdoll layer first goes through the hit rule, where solid contacts and triggers
 * share one cool-down; a counted hit deals damage, releases coins and asks for a sound. The same
 * event then goes to ObstacleErrorTracker, whoever caused it. OnWake has to run before the first
 * event, because it fills the layer masks that the tests read.
 */
#include "game/Course/Obstacle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/Course/ObstacleEditLook.h"
#include "game/Course/ObstacleErrorTracker.h"
#include "game/Course/ObstacleLayers.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"
#include "game/Template/ParticlePool.h"

namespace KestroGames::Tumbleyard {

namespace L = ObstacleLayers;

// ---- IObstacle ----

ty::Vec3 Obstacle::GetPosition() const {
    return GetTransform().Position();
}

void Obstacle::SetPosition(const ty::Vec3& position) {
    GetTransform().SetPosition(position);
}

ty::Quat Obstacle::GetRotation() const {
    return GetTransform().Rotation();
}

void Obstacle::SetRotation(const ty::Quat& rot) {
    GetTransform().SetRotation(rot);
    // Whatever else moves the hazard during this frame (a body writing back its pose), it ends the frame
    // with this rotation.
    StartRoutine(SetRotCoro(rot));
}

// The rotation is taken by value because the coroutine goes on after the caller has returned, when
// a reference to its argument could dangle.
ty::Routine Obstacle::SetRotCoro(ty::Quat r) {
    co_await ty::EndOfFrame();
    GetTransform().SetRotation(r);
}

// ---- set-up ----

void Obstacle::CollectParts() {
    // Clearing first lets a repeated call rebuild the lists instead of adding every part twice.
    colliders.clear();
    meshRenderer.clear();
    skinnedMeshRenderer.clear();
    std::vector<ty::Collider*> foundColliders;
    GetObject().FindAllInChildren<ty::Collider>(foundColliders, true);
    for (ty::Collider* c : foundColliders)
        colliders.emplace_back(c);
    std::vector<ty::MeshRenderer*> renderers;
    GetObject().FindAllInChildren<ty::MeshRenderer>(renderers, true);
    for (ty::MeshRenderer* r : renderers) {
        // The search for mesh renderers also finds skinned ones, so the cast sorts them and each
        // renderer lands in just one list.
        if (auto* skinned = dynamic_cast<ty::SkinnedMeshRenderer*>(r))
            skinnedMeshRenderer.emplace_back(skinned);
        else
            meshRenderer.emplace_back(r);
    }
}

void Obstacle::OnWake() {
    // One filled list is enough to skip the gathering. A template that fills only some of the
    // lists keeps the others empty.
    if (colliders.empty() && meshRenderer.empty() && skinnedMeshRenderer.empty())
        CollectParts();
    ObstacleEditLook(*this).TakeMaterials();
    ragdollLayer = ty::Layers::Mask({L::kRagdoll});
    // The mask follows canBeInsideOther as it stands at waking. Nothing in this class recomputes
    // it when the flag changes later.
    layerMask = ObstacleErrorTracker::PlacementMask(canBeInsideOther);
}

void Obstacle::ApplyTuning(const ObstacleTuning& tuning) {
    tuning.Read("hitForce", hitForce);
    tuning.Read("minHipsVelocity", minHipsVelocity);
    tuning.Read("ragdollCollisionTimer", ragdollCollisionTimer);
}

void Obstacle::OnEnabled() {
    // Both handlers call virtual methods, so a reset of the figure reaches the overrides of each
    // kind. They are dropped again in OnDisabled, so a disabled hazard does not react.
    collisionExitSubscription_.id = Ragdoll::OnRagdollReset.Add(this, [this] { CollisionExit(); });
    resetSubscription_.id = Ragdoll::OnRagdollReset.Add(this, [this] { ResetRagdoll(); });
}

void Obstacle::OnDisabled() {
    Ragdoll::OnRagdollReset.Remove(resetSubscription_.id);
    Ragdoll::OnRagdollReset.Remove(collisionExitSubscription_.id);
    resetSubscription_.id = 0;
    collisionExitSubscription_.id = 0;
}

// ---- hit rules ----

bool Obstacle::IsRagdoll(const ty::SceneObject& object) const {
    return L::OnLayerOf(object, ragdollLayer);
}

bool Obstacle::InLayerMask(const ty::SceneObject& object) const {
    return L::OnLayerOf(object, layerMask);
}

int Obstacle::CoinsPerHit() const {
    const int multiplier = Ragdoll::Instance ? Ragdoll::Instance->coinsSpawnMultiplier : 1;
    // A damage of 1.25 with a multiplier of 2 gives 2.5, which pays 3 coins. Without a figure the
    // multiplier counts as 1.
    const float coins = damage * float(multiplier);
    // The hit rule spawns while i < damage × multiplier: the least whole count not below it. NaN and
    // anything not above 0 pay nothing; what an int cannot count is capped rather than overflowed.
    if (!(coins > 0.0f))
        return 0;
    // The limit is 2 to the power 31, which a float holds exactly, while the largest int is one
    // less and is not representable. Converting a float at or above it to int would be undefined.
    if (coins >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    return int(std::ceil(coins));
}

int Obstacle::CoinsThePoolHolds(const ParticlePool& pool, int coins) {
    // Past the pool's size a hit would only move its own coins again (and pay for each move).
    const int held = int(std::min<size_t>(pool.coinsPool.Size(), size_t(std::numeric_limits<int>::max())));
    if (coins > held && !warnedPoolCap_) {
        warnedPoolCap_ = true;
        ty::Log::Warning("obstacle '{}': one hit asks for {} coins; it releases {}, all the coin pool holds",
                         GetObject().Name(), coins, held);
    }
    return std::min(coins, held);
}

void Obstacle::RagdollCollision(const ty::Contact& collision) {
    // collisionTimer starts at 0, so with the default cool-down of 0.2 nothing counts while the
    // game time is still below 0.2 either.
    if (ty::Time::Now() - collisionTimer < ragdollCollisionTimer)
        return;
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    // Without a figure there are no hips to measure, so nothing can count.
    if (!ragdoll || !ragdoll->hips)
        return;
    // With the default least speed of 0 this test lets every contact through, even with the hips
    // at rest.
    if (glm::length(ragdoll->hips->Velocity()) < minHipsVelocity)
        return;
    // The kind reacts first, then the overload without arguments starts the cool-down and deals
    // the damage. Without that second call every step of a lasting contact would count as a new
    // hit.
    RagdollColliderHandling(collision);
    RagdollColliderHandling();
    PlaySound();
    SpawnCoinsAt(collision);
}

void Obstacle::RagdollColliderHandling() {
    // This timer is the only thing that spaces hits out, so an override that leaves out the base
    // has to set it itself.
    collisionTimer = ty::Time::Now();
    if (Ragdoll::Instance)
        Ragdoll::Instance->Damage(damage);
}

void Obstacle::RagdollTrigger(ty::Collider& other) {
    // Unlike the solid rule there is no speed test here, so a figure lying still inside the
    // trigger is hit again after each cool-down.
    if (ty::Time::Now() - collisionTimer < ragdollCollisionTimer)
        return;
    RagdollColliderHandling();
    SpawnCoins(other);
}

void Obstacle::SpawnCoinsAt(const ty::Contact& collision) {
    ParticlePool* pool = ParticlePool::Instance.Get();
    const int coins = CoinsPerHit();
    // Checked before the pool, so a hazard that pays nothing does not warn about a missing one.
    if (coins == 0)
        return;
    if (!pool) {
        if (!warnedNoPool_)
            ty::Log::Warning("obstacle '{}': no coin pool in the scene; its hits release no coins",
                             GetObject().Name());
        warnedNoPool_ = true;
        return;
    }
    const int points = collision.PointCount();
    // A contact that comes without points still pays: its coins appear at the figure's collider.
    const ty::Vec3 fallback =
        collision.otherCollider ? collision.otherCollider->GetTransform().Position() : GetPosition();
    ty::Random& random = ty::GameRandom();
    for (int i = 0; i < CoinsThePoolHolds(*pool, coins); ++i) {
        // Coins take the contact points in turn: with 3 points, 5 coins go to points 0, 1, 2, 0
        // and 1.
        const ty::Vec3 at = points > 0 ? collision.Point(i % points).point : fallback;
        pool->SpawnCoin(at + random.InsideUnitSphere() * kCoinScatterRadius, ty::Vec3(0.0f));
    }
}

void Obstacle::SpawnCoins(ty::Collider& other) {
    ParticlePool* pool = ParticlePool::Instance.Get();
    const int coins = CoinsPerHit();
    if (coins > 0 && !pool) {
        if (!warnedNoPool_)
            ty::Log::Warning("obstacle '{}': no coin pool in the scene; its hits release no coins",
                             GetObject().Name());
        warnedNoPool_ = true;
    } else if (pool) {
        const ty::Vec3 at = other.GetTransform().Position();
        ty::Random& random = ty::GameRandom();
        for (int i = 0; i < CoinsThePoolHolds(*pool, coins); ++i)
            pool->SpawnCoin(at + random.InsideUnitSphere() * kCoinScatterRadius, ty::Vec3(0.0f));
    }
    // Requested even when no coin was released. RagdollTrigger relies on this call, whereas
    // RagdollCollision plays the sound itself because SpawnCoinsAt does not.
    PlaySound();
}

// ---- sounds ----

void Obstacle::PlaySound() {
    // The check for an empty list also guards the modulo below, which would otherwise divide by
    // zero.
    if (soundForcedOff || audioSource.empty())
        return;
    const float now = ty::Time::Now();
    if (now - soundTimer < kSoundGap)
        return;
    // Set before the source is checked, so a request dropped because of a ringing sound also
    // starts the 0.1 s gap again.
    soundTimer = now;
    ty::AudioSource* source = audioSource[size_t(currentSound) % audioSource.size()].Get();
    // A sound still ringing is not cut off; the request is simply dropped.
    if (source && source->IsPlaying())
        return;
    PlayCurrentSource();
}

void Obstacle::ForceSound() {
    if (audioSource.empty())
        return;
    const float now = ty::Time::Now();
    // Neither soundForcedOff nor a source that is still playing stops a forced sound; only this
    // gap does. The timer is shared with PlaySound, so a sound at 1.0 s holds forced ones back
    // until 1.25 s.
    if (now - soundTimer < kForcedSoundGap)
        return;
    soundTimer = now;
    PlayCurrentSource();
}

void Obstacle::PlayCurrentSource() {
    // Callers must have made sure that audioSource is not empty. The counter only grows and the
    // modulo wraps it: with 3 sources, a count of 4 picks source 1.
    if (ty::AudioSource* source = audioSource[size_t(currentSound) % audioSource.size()].Get())
        source->Play();
    // A missing source is passed over, so the others keep taking their turns.
    ++currentSound;
}

// ---- contacts: the figure's hit rule first, then the placement-error bookkeeping ----

void Obstacle::SetError(bool value) {
    ObstacleErrorTracker(*this).SetError(value);
}

void Obstacle::CollisionExit() {
    error = false;
}

void Obstacle::OnContactBegin(const ty::Contact& contact) {
    if (IsRagdoll(*contact.otherObject))
        RagdollCollision(contact);
    ObstacleErrorTracker(*this).ContactBegan(contact);
}

void Obstacle::OnContactStay(const ty::Contact& contact) {
    // Staying in contact runs the same rule as beginning it, so a limb resting on the hazard is
    // hit again whenever the cool-down has run out, at most about five times a second by default.
    if (IsRagdoll(*contact.otherObject))
        RagdollCollision(contact);
    ObstacleErrorTracker(*this).ContactStays(contact);
}

void Obstacle::OnContactEnd(const ty::Contact& /*contact*/) {
    ObstacleErrorTracker(*this).ContactEnded();
}

void Obstacle::OnTriggerBegin(ty::Collider& other) {
    TriggerInside(other);
}

void Obstacle::OnTriggerStay(ty::Collider& other) {
    TriggerInside(other);
}

void Obstacle::TriggerInside(ty::Collider& other) {
    // Only the figure triggers the hit rule, but the tracker is told about every collider, because
    // other objects matter for placement.
    if (IsRagdoll(other.GetObject()))
        RagdollTrigger(other);
    ObstacleErrorTracker(*this).TriggerStays(other);
}

void Obstacle::OnTriggerEnd(ty::Collider& other) {
    if (IsRagdoll(other.GetObject()))
        RagdollTriggerExit(other);
    ObstacleErrorTracker(*this).TriggerEnded(other);
}

// ---- edit mode ----

void Obstacle::SetConvex(bool value) {
    ObstacleEditLook(*this).SetConvex(value);
}

void Obstacle::ErrorPlacing(bool value, const ty::MaterialRef& errorMaterial) {
    ObstacleEditLook(*this).ErrorPlacing(value, errorMaterial);
}

// ---- press ----

void Obstacle::OnPressed() {
    // A scene without a placement controller has nobody to hand the hazard to.
    if (ObstaclePlacement* placement = ObstaclePlacement::Instance.Get())
        placement->MoveSelectedObstacle(this);
}

}  // namespace KestroGames::Tumbleyard
