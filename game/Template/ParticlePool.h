// ParticlePool: the course's coins and short-lived world effects, made once when the pool wakes and reused
// in turn, so a hit never creates anything. Every hit of a hazard asks for SpawnCoin: a small impact burst
// and one coin that drops from rest, pays the wallet when it appears (CoinParticle) and adds a point to the
// run score. Bombs ask for Explosion.
//
// Configuration: the three templates (`coins`, `explosion`, `hitParticle`) and the pool sizes. Copies are
// made inactive under the pool's own transform. The first pool to wake is Instance; a later one destroys
// its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/Template/RingPool.h"

namespace ty {
class RigidBody;
class ParticleEffect;
class SceneObject;
}  // namespace ty

class ParticlePool : public ty::Component {
  public:
    static inline ty::Ref<ParticlePool> Instance;

    // Configuration (scene data).
    ty::Ref<ty::RigidBody> coins;  // template of one coin; carries a CoinParticle
    ty::Ref<ty::ParticleEffect> explosion;
    ty::Ref<ty::ParticleEffect> hitParticle;
    int poolSize = 300;           // coin copies, and explosion copies
    int hitPoolSize = 10;         // impact burst copies
    float coinSpawnforce = 0.0f;  // kept for scene data; nothing reads it
    float hitTimer = 0.0f;        // kept for scene data; nothing reads it
    // Where the burst and the coin appear above the asked-for point.
    float hitHeight = 0.5f;
    float coinHeight = 0.25f;

    RingPool<ty::RigidBody> coinsPool;
    RingPool<ty::ParticleEffect> explosionPool;
    RingPool<ty::ParticleEffect> hitPool;

    void OnWake() override;

    // One impact burst and one coin at `pos`; `force` is not used (coins start from rest).
    void SpawnCoin(const ty::Vec3& pos, const ty::Vec3& force);
    void Hit(const ty::Vec3& pos);
    void Explosion(const ty::Vec3& position);
    // Plays the front effect of `q` at `pos` and puts it at the back.
    void PlayParticle(const ty::Vec3& pos, RingPool<ty::ParticleEffect>& q);
    // Brakes the body towards rest over half a second; the caller starts it on one of its components.
    ty::Routine SmoothCoin(ty::Ref<ty::RigidBody> rb);
    void CollectStack(const ty::Vec3&) {}

  private:
    template <typename T>
    void Fill(const ty::Ref<T>& source, int count, RingPool<T>& pool, const char* what);
};
