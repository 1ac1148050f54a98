// BulletPools: Bullet's growing tables made big enough up front (see PhysicsCapacity.h), and the check that
// tells when a world has outgrown them. Engine-internal: only PhysicsWorld uses it. Depends on Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "engine/physics/PhysicsCapacity.h"

namespace ty {

class ContactTracker;

// The sequential-impulse solver with its scratch tables reserved. Bullet reserves them to exactly the size
// of each step, so every new high of bodies or contacts would take a fresh block from the heap.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
  public:
    void Reserve(const PhysicsCapacity& capacity);
    // The first table that outgrew its reservation, or null.
    const char* Outgrown() const;

  private:
    PhysicsCapacity reserved_;
};

// The collision dispatcher with its list of manifolds reserved. It also tells the contact tracker when Bullet
// adds a manifold to the end of its list or takes one out (the last one then moves into the gap), so that
// what the tracker keeps per place in the list follows its manifold.
class ReservedDispatcher : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    void Reserve(int manifolds) { m_manifoldsPtr.reserve(manifolds); }
    void Watch(ContactTracker* tracker) { tracker_ = tracker; }

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;

  private:
    ContactTracker* tracker_ = nullptr;
};

// Grows the pair table (and its hash) to hold `pairs` by adding and removing placeholder pairs: Bullet only
// sizes its hash when the pair list itself grows. Call it before the filter callback is set.
void ReservePairs(btHashedOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs);

// The island finder sizes its table to the world's objects every step, each new high from the heap; the
// world's lists of objects and of moving bodies grow as objects join. All three are sized for `objects`.
void ReserveIslands(btDiscreteDynamicsWorld& world, int objects);

// Bits for what a world has outgrown (each is said in the log once).
namespace Outgrew {
inline constexpr uint32_t Objects = 1u << 0, Pairs = 1u << 1, Manifolds = 1u << 2, Solver = 1u << 3;
}

// Compares the world with its capacity after a step; logs each newly outgrown number once and returns the
// bits of all outgrown so far (`already` are those said before).
uint32_t CheckCapacity(btDiscreteDynamicsWorld& world, const ReservedSolver& solver,
                       const PhysicsCapacity& capacity, uint32_t already);

}  // namespace ty
