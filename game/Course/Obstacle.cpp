#include "game/Course/Obstacle.h"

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
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"
#include "game/Template/ParticlePool.h"

namespace KestroGames::Tumbleyard {

namespace {

constexpr std::string_view kRagdollLayer = "Ragdoll";
constexpr std::string_view kObstacleLayer = "Obstacle";
constexpr std::string_view kGroundLayer = "Ground";
constexpr std::string_view kIgnoreRagdollLayer = "IgnoreRagdoll";
constexpr std::string_view kInverseIgnoreRagdollLayer = "InverseIgnoreRagdoll";

bool OnLayerOf(const ty::SceneObject& object, uint32_t mask) {
    return (mask & (1u << (object.Layer() & 31))) != 0;
}

// The layer's index; a course without it keeps objects where they are (-1) and says so.
int LayerIndex(std::string_view name, const ty::SceneObject& who) {
    const int index = ty::Layers::Index(name);
    if (index < 0)
        ty::Log::Warning("obstacle '{}': the layer table has no layer \"{}\"; its layer is left as it is",
                         who.Name(), name);
    return index;
}

void PutOnLayer(ty::SceneObject& object, int layer) {
    if (layer >= 0)
        object.SetLayer(layer);
}

}  // namespace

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

ty::Routine Obstacle::SetRotCoro(ty::Quat r) {
    co_await ty::EndOfFrame();
    GetTransform().SetRotation(r);
}

// ---- set-up ----

void Obstacle::CollectParts() {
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
        if (auto* skinned = dynamic_cast<ty::SkinnedMeshRenderer*>(r))
            skinnedMeshRenderer.emplace_back(skinned);
        else
            meshRenderer.emplace_back(r);
    }
}

void Obstacle::OnWake() {
    if (colliders.empty() && meshRenderer.empty() && skinnedMeshRenderer.empty())
        CollectParts();
    _materials.clear();
    for (const auto& renderer : meshRenderer) {
        if (!renderer)
            continue;
        for (const ty::MaterialRef& m : renderer->Materials())
            _materials.push_back(m);
    }
    _skinnedMaterials.clear();
    for (const auto& renderer : skinnedMeshRenderer) {
        if (!renderer)
            continue;
        for (const ty::MaterialRef& m : renderer->Materials())
            _skinnedMaterials.push_back(m);
    }
    ragdollLayer = ty::Layers::Mask({kRagdollLayer});
    layerMask = canBeInsideOther ? ty::Layers::Mask({kInverseIgnoreRagdollLayer})
                                 : ty::Layers::Mask({kObstacleLayer, kGroundLayer, kIgnoreRagdollLayer});
}

void Obstacle::ApplyTuning(const ObstacleTuning& tuning) {
    tuning.Read("hitForce", hitForce);
    tuning.Read("minHipsVelocity", minHipsVelocity);
    tuning.Read("ragdollCollisionTimer", ragdollCollisionTimer);
}

void Obstacle::OnEnabled() {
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
    return OnLayerOf(object, ragdollLayer);
}

bool Obstacle::InLayerMask(const ty::SceneObject& object) const {
    return OnLayerOf(object, layerMask);
}

int Obstacle::CoinsPerHit() const {
    const int multiplier = Ragdoll::Instance ? Ragdoll::Instance->coinsSpawnMultiplier : 1;
    const float coins = damage * float(multiplier);
    // The hit rule spawns while i < damage × multiplier: the least whole count not below it. NaN and
    // anything not above 0 pay nothing; what an int cannot count is capped rather than overflowed.
    if (!(coins > 0.0f))
        return 0;
    if (coins >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    return int(std::ceil(coins));
}

void Obstacle::RagdollCollision(const ty::Contact& collision) {
    if (ty::Time::Now() - collisionTimer < ragdollCollisionTimer)
        return;
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    // Without a figure there are no hips to measure, so nothing can count.
    if (!ragdoll || !ragdoll->hips)
        return;
    if (glm::length(ragdoll->hips->Velocity()) < minHipsVelocity)
        return;
    RagdollColliderHandling(collision);
    RagdollColliderHandling();
    PlaySound();
    SpawnCoinsAt(collision);
}

void Obstacle::RagdollColliderHandling() {
    collisionTimer = ty::Time::Now();
    if (Ragdoll::Instance)
        Ragdoll::Instance->Damage(damage);
}

void Obstacle::RagdollTrigger(ty::Collider& other) {
    if (ty::Time::Now() - collisionTimer < ragdollCollisionTimer)
        return;
    RagdollColliderHandling();
    SpawnCoins(other);
}

void Obstacle::SpawnCoinsAt(const ty::Contact& collision) {
    ParticlePool* pool = ParticlePool::Instance.Get();
    const int coins = CoinsPerHit();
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
    for (int i = 0; i < coins; ++i) {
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
        for (int i = 0; i < coins; ++i)
            pool->SpawnCoin(at + random.InsideUnitSphere() * kCoinScatterRadius, ty::Vec3(0.0f));
    }
    PlaySound();
}

// ---- sounds ----

void Obstacle::PlaySound() {
    if (soundForcedOff || audioSource.empty())
        return;
    const float now = ty::Time::Now();
    if (now - soundTimer < kSoundGap)
        return;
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
    if (now - soundTimer < kForcedSoundGap)
        return;
    soundTimer = now;
    PlayCurrentSource();
}

void Obstacle::PlayCurrentSource() {
    if (ty::AudioSource* source = audioSource[size_t(currentSound) % audioSource.size()].Get())
        source->Play();
    // A missing source is passed over, so the others keep taking their turns.
    ++currentSound;
}

// ---- placement contacts ----

void Obstacle::SetError(bool value) {
    error = value && !canBeInsideOther;
}

void Obstacle::CollisionExit() {
    error = false;
}

void Obstacle::OnContactBegin(const ty::Contact& contact) {
    if (IsRagdoll(*contact.otherObject))
        RagdollCollision(contact);
    if (!checkCollisionEnter)
        return;
    if (InLayerMask(*contact.otherObject)) {
        error = !canBeInsideOther;
        Collision(contact);
    } else {
        CollisionExit();
        error = false;
    }
}

void Obstacle::OnContactStay(const ty::Contact& contact) {
    if (IsRagdoll(*contact.otherObject))
        RagdollCollision(contact);
    if (!errorChecking)
        return;
    if (InLayerMask(*contact.otherObject)) {
        error = !canBeInsideOther;
        Collision(contact);
    } else {
        error = false;
    }
}

void Obstacle::OnContactEnd(const ty::Contact& /*contact*/) {
    CollisionExit();
    error = false;
}

void Obstacle::OnTriggerStay(ty::Collider& other) {
    ty::SceneObject& object = other.GetObject();
    if (IsRagdoll(object))
        RagdollTrigger(other);
    if (!errorChecking)
        return;
    if (InLayerMask(object)) {
        error = !canBeInsideOther;
        Trigger(other);
    } else {
        error = false;
    }
}

void Obstacle::OnTriggerEnd(ty::Collider& other) {
    ty::SceneObject& object = other.GetObject();
    if (IsRagdoll(object))
        RagdollTriggerExit(other);
    if (InLayerMask(object)) {
        error = false;
        Trigger(other);
    }
}

// ---- edit mode ----

void Obstacle::SetConvex(bool value) {
    ty::SceneObject& self = GetObject();
    if (selectedSprite)
        selectedSprite->SetActive(value);
    errorChecking = value;

    const std::string_view layerName = value              ? kIgnoreRagdollLayer
                                       : canBeInsideOther ? kInverseIgnoreRagdollLayer
                                                          : kObstacleLayer;
    const int layer = LayerIndex(layerName, self);
    PutOnLayer(self, layer);

    for (const auto& ref : colliders) {
        ty::Collider* collider = ref.Get();
        if (!collider)
            continue;
        auto* mesh = dynamic_cast<ty::MeshCollider*>(collider);
        if (!mesh) {
            PutOnLayer(collider->GetObject(), layer);
            continue;
        }
        if (!childCollider) {
            ty::SceneObject& copy = ty::SceneObject::Create(self.Name() + " convex", &GetTransform());
            copy.GetTransform().SetLocalPosition(ty::Vec3(0.0f));
            copy.GetTransform().SetLocalRotation(ty::IdentityRotation());
            copy.GetTransform().SetLocalScale(ty::Vec3(kConvexCopyScale));
            auto& convex = copy.Add<ty::MeshCollider>();
            convex.SetMesh(mesh->GetMesh());
            convex.SetConvex(true);
            PutOnLayer(copy, LayerIndex(kIgnoreRagdollLayer, self));
            childCollider = &copy;
            mesh->SetEnabled(!value);
            continue;
        }
        childCollider->SetActive(value);
        mesh->SetEnabled(!value);
        mesh->SetConvex(false);
        break;
    }
}

void Obstacle::ErrorPlacing(bool value, const ty::MaterialRef& errorMaterial) {
    if (value) {
        if (!errorMaterial) {
            ty::Log::Warning("obstacle '{}': ErrorPlacing was given no error material; its look is kept",
                             GetObject().Name());
            return;
        }
        for (const auto& renderer : meshRenderer) {
            if (!renderer)
                continue;
            for (size_t j = 0; j < renderer->Materials().size(); ++j)
                renderer->SetMaterial(j, errorMaterial);
        }
        for (const auto& renderer : skinnedMeshRenderer) {
            if (!renderer)
                continue;
            for (size_t j = 0; j < renderer->Materials().size(); ++j)
                renderer->SetMaterial(j, errorMaterial);
        }
        return;
    }
    // The saved lists are flat: each renderer takes as many entries as it has slots, in order.
    auto restore = [](const auto& renderers, const std::vector<ty::MaterialRef>& saved) {
        size_t k = 0;
        for (const auto& renderer : renderers) {
            if (!renderer)
                continue;
            const size_t slots = renderer->Materials().size();
            for (size_t j = 0; j < slots && k + j < saved.size(); ++j)
                renderer->SetMaterial(j, saved[k + j]);
            k += slots;
        }
    };
    restore(meshRenderer, _materials);
    restore(skinnedMeshRenderer, _skinnedMaterials);
}

// ---- press ----

void Obstacle::OnPressed() {
    // Before the course editor exists there is nobody to hand the hazard to.
    if (ObstaclePlacement* placement = ObstaclePlacement::Instance.Get())
        placement->MoveSelectedObstacle(this);
}

}  // namespace KestroGames::Tumbleyard
