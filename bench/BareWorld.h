// BareWorld: a plain Bullet world set up the way the engine's PhysicsWorld sets up its own — gravity,
// bounds refreshed only for bodies that move, static colliders as sleeping collision objects, layers as
// Bullet groups and masks, and pairs of two static objects never made — so the bare side of a benchmark
// pair differs from ours only by what our layer adds. Also the census both sides print: awake bodies and
// touching manifolds per step, which shows a reader that the pair simulates the same thing.
#pragma once

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace ty::bench {

struct StaticPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class BareWorld {
  public:
    BareWorld();
    ~BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;

    btDiscreteDynamicsWorld& World() { return world_; }
    // A static collider as the engine adds one: its own collision object, asleep, never updated.
    void AddStatic(btCollisionObject& object, int group, int mask);
    // One step of exactly dt, as the engine takes it.
    void Step(float dt) { world_.stepSimulation(dt, 1, dt); }

  private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    StaticPairFilter filter_;
};

// Counts, over sampled steps, the dynamic bodies awake, the manifolds holding at least one point, and those
// whose nearest point is close enough for our contact reports to call it a touch.
class WorldCensus {
  public:
    void Sample(btDiscreteDynamicsWorld& world);
    // Adds the counters "awake_bodies", "touching_manifolds" and "touching_pairs" (means per sampled step).
    void Report(benchmark::State& state) const;
    double AwakeBodies() const { return samples_ ? double(awake_) / double(samples_) : 0.0; }
    double TouchingManifolds() const { return samples_ ? double(touching_) / double(samples_) : 0.0; }
    double TouchingPairs() const { return samples_ ? double(pairs_) / double(samples_) : 0.0; }

  private:
    uint64_t samples_ = 0;
    uint64_t awake_ = 0;
    uint64_t touching_ = 0;
    uint64_t pairs_ = 0;
};

}  // namespace ty::bench
