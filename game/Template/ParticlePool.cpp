#include "game/Template/ParticlePool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleEffect.h"
#include "game/HighScore.h"
#include "game/Template/SoundManager.h"

namespace {
// How long SmoothCoin brakes, and the time over which the braking would reach rest.
constexpr float kSmoothSeconds = 0.5f;
}  // namespace

void ParticlePool::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Log::Warning("ParticlePool '{}': a pool already exists ('{}'); this one removes itself",
                         GetObject().Name(), Instance->GetObject().Name());
        ty::Destroy(GetObject());
    } else {
        Instance = this;
    }
    Fill(coins, poolSize, coinsPool, "coins");
    Fill(explosion, poolSize, explosionPool, "explosion");
    Fill(hitParticle, hitPoolSize, hitPool, "hitParticle");
}

template <typename T>
void ParticlePool::Fill(const ty::Ref<T>& source, int count, RingPool<T>& pool, const char* what) {
    if (!source) {
        ty::Log::Warning("ParticlePool '{}': no {} template is set; that pool stays empty",
                         GetObject().Name(), what);
        return;
    }
    if (count < 1) {
        ty::Log::Warning("ParticlePool '{}': {} pool size {} is below 1; that pool stays empty",
                         GetObject().Name(), what, count);
        return;
    }
    ty::SceneObject& original = source->GetObject();
    // Copies must not wake while they are made (a coin pays when it is enabled, an effect plays), so the
    // original is inactive while it is copied.
    const bool wasActive = original.IsActive();
    if (!original.IsTemplate() && wasActive)
        ty::Log::Warning(
            "ParticlePool '{}': the {} template '{}' is a live object; it is hidden while copied",
            GetObject().Name(), what, original.Name());
    original.SetActive(false);
    pool.Reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        ty::SceneObject& copy = ty::Clone(original, &GetTransform());
        T* item = copy.Get<T>();
        if (!item)
            item = copy.FindInChildren<T>(true);
        pool.Add(item);
    }
    original.SetActive(wasActive);
}

void ParticlePool::PlayParticle(const ty::Vec3& pos, RingPool<ty::ParticleEffect>& q) {
    ty::ParticleEffect* effect = q.Take();
    if (!effect)
        return;
    effect->GetTransform().SetPosition(pos);
    effect->GetObject().SetActive(true);
    // A copy still showing from an earlier turn starts over here.
    effect->Play();
}

void ParticlePool::Hit(const ty::Vec3& pos) {
    PlayParticle(pos, hitPool);
}

void ParticlePool::SpawnCoin(const ty::Vec3& pos, const ty::Vec3& /*force*/) {
    Hit(pos + ty::Vec3(0.0f, hitHeight, 0.0f));
    if (ty::RigidBody* body = coinsPool.Take()) {
        // A coin still in flight is only moved: it keeps its remaining lifetime and pays nothing now.
        body->GetTransform().SetPosition(pos + ty::Vec3(0.0f, coinHeight, 0.0f));
        body->GetObject().SetActive(true);
        // Every coin drops from rest, whatever it was doing before.
        body->SetVelocity(ty::Vec3(0.0f));
        body->SetAngularVelocity(ty::Vec3(0.0f));
        body->WakeUp();
    }
    if (SoundManager::Instance)
        SoundManager::Instance->Coin();
    if (KestroGames::HighScore::Instance)
        KestroGames::HighScore::Instance->AddScore(1);
}

void ParticlePool::Explosion(const ty::Vec3& position) {
    ty::ParticleEffect* effect = explosionPool.Take();
    if (!effect)
        return;
    effect->GetTransform().SetPosition(position);
    // The effect plays when it becomes active; one still showing goes on as its settings say.
    effect->GetObject().SetActive(true);
}

ty::Routine ParticlePool::SmoothCoin(ty::Ref<ty::RigidBody> rb) {
    if (!rb)
        co_return;
    const ty::Vec3 start = rb->Velocity();
    float t = 0.0f;
    while (t < kSmoothSeconds) {
        t += ty::Time::Delta();
        if (!rb)
            co_return;
        rb->SetVelocity(start * (1.0f - ty::Clamp01(t)));
        co_await ty::NextFrame();
    }
}
