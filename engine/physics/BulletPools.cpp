/*
 * Grows Bullet's tables before play and reports when a world goes past those sizes. The solver,
 * the pair cache and the island and object lists are each reserved from capacity numbers, and
 * CheckCapacity later compares the live world with the same numbers. Its result must be passed
 * back in as `already`, or the warnings repeat. Separately, the dispatcher passes manifold changes
 * on to the contact tracker, using list places that hold only at the moment of the call.
 */
#include "engine/physics/BulletPools.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/ContactTracker.h"

namespace ty {

void ReservedSolver::Reserve(const PhysicsCapacity& c) {
    // Kept for Outgrown, which compares capacities with these numbers. Bullet's reserve never
    // shrinks an array, so a later call with smaller numbers would make the old capacity look like
    // growth.
    reserved_ = c;
    m_tmpSolverBodyPool.reserve(c.objects + 1);  // one more for the shared fixed body
    m_tmpSolverContactConstraintPool.reserve(c.contactPoints);
    m_orderTmpConstraintPool.reserve(c.contactPoints);
    // One friction row per point, two where friction directions are cached or doubled.
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * c.contactPoints);
    m_orderFrictionConstraintPool.reserve(2 * c.contactPoints);
    m_tmpSolverNonContactConstraintPool.reserve(c.jointRows);
    m_orderNonContactConstraintPool.reserve(c.jointRows);
    m_tmpConstraintSizesPool.reserve(c.joints);
}

// Looks at capacity and not size: the solver empties its tables after a step, but their capacity
// remembers the largest step so far. With 100 objects reserved, a step needing 102 solver bodies
// shows up as a capacity above 101.
const char* ReservedSolver::Outgrown() const {
    if (m_tmpSolverBodyPool.capacity() > reserved_.objects + 1)
        return "solver bodies";
    if (m_tmpSolverContactConstraintPool.capacity() > reserved_.contactPoints ||
        m_orderTmpConstraintPool.capacity() > reserved_.contactPoints)
        return "solver contact points";
    if (m_tmpSolverContactFrictionConstraintPool.capacity() > 2 * reserved_.contactPoints ||
        m_orderFrictionConstraintPool.capacity() > 2 * reserved_.contactPoints)
        return "solver friction rows";
    if (m_tmpSolverNonContactConstraintPool.capacity() > reserved_.jointRows ||
        m_orderNonContactConstraintPool.capacity() > reserved_.jointRows)
        return "solver joint rows";
    if (m_tmpConstraintSizesPool.capacity() > reserved_.joints)
        return "solver joints";
    return nullptr;
}

btPersistentManifold* ReservedDispatcher::getNewManifold(const btCollisionObject* b0,
                                                         const btCollisionObject* b1) {
    // The base call comes first because it appends the manifold and sets m_index1a, the place the
    // tracker is told.
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(b0, b1);
    if (tracker_)
        tracker_->ManifoldAdded(uint32_t(manifold->m_index1a));
    return manifold;
}

void ReservedDispatcher::releaseManifold(btPersistentManifold* manifold) {
    // Bullet swaps the last manifold into the released one's place and drops the last place.
    if (tracker_)
        tracker_->ManifoldRemoved(uint32_t(manifold->m_index1a), uint32_t(getNumManifolds() - 1));
    // Must come after the tracker call: it frees the manifold and shortens the list. Releasing
    // place 1 of 5 reports (1, 4) first, then manifold 4 moves into place 1.
    btCollisionDispatcher::releaseManifold(manifold);
}

void ReservePairs(btHashedOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
    if (cache.getOverlappingPairArray().capacity() >= pairs)
        return;
    // n placeholders make n (n - 1) / 2 pairs; ids far above any real proxy's.
    int n = 2;
    // For 1000 pairs, 45 placeholders make 990, so n stops at 46, which make 1035; the loops below
    // stop adding at 1000.
    while (n * (n - 1) / 2 < pairs)
        ++n;
    std::vector<btBroadphaseProxy> placeholders(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        placeholders[size_t(i)].m_uniqueId = (1 << 30) + i;
        // All bits set in group and mask, so the cache's default group test accepts the
        // placeholder pairs; a refused pair would not grow the table.
        placeholders[size_t(i)].m_collisionFilterGroup = -1;
        placeholders[size_t(i)].m_collisionFilterMask = -1;
    }
    int added = 0;
    for (int i = 0; i < n && added < pairs; ++i) {
        for (int j = i + 1; j < n && added < pairs; ++j, ++added)
            cache.addOverlappingPair(&placeholders[size_t(i)], &placeholders[size_t(j)]);
    }
    // The cache holds pointers into `placeholders`, so the pairs must go before that vector is
    // destroyed. The arrays keep their capacity.
    for (int i = 0; i < n; ++i)
        cache.removeOverlappingPairsContainingProxy(&placeholders[size_t(i)], &dispatcher);
}

void ReserveIslands(btDiscreteDynamicsWorld& world, int objects) {
    btUnionFind& islands = world.getSimulationIslandManager()->getUnionFind();
    // allocate sizes the table and reset(0) empties it again, leaving the memory in place for
    // later steps.
    islands.allocate(objects);
    islands.reset(0);
    // The world's own lists of objects and moving bodies grow as objects join in play (coins out of their
    // pool), and each doubling took a block the island lists were kept for.
    world.getCollisionObjectArray().reserve(objects);
    world.getNonStaticRigidBodies().reserve(objects);
}

// Counts are taken as they stand at the call, so a peak that has passed is missed, except in the
// solver, whose capacities last. A number equal to its reservation is not outgrown. With `already`
// = Pairs (2) and too many manifolds now (4), it logs the manifolds and returns 6.
uint32_t CheckCapacity(btDiscreteDynamicsWorld& world, const ReservedSolver& solver, const PhysicsCapacity& c,
                       uint32_t already) {
    uint32_t now = already;
    auto check = [&](uint32_t bit, bool over, const char* what, int reserved, int actual) {
        if (!over || (already & bit))
            return;
        now |= bit;
        Log::Warning(
            "physics: {} outgrew the {} reserved for them (now {}); steps take memory from the heap while "
            "they grow — raise PhysicsCapacity for this scene (PhysicsWorld::Reserve)",
            what, reserved, actual);
    };
    check(Outgrew::Objects, world.getNumCollisionObjects() > c.objects, "bodies and colliders", c.objects,
          world.getNumCollisionObjects());
    const int pairs = world.getPairCache()->getNumOverlappingPairs();
    check(Outgrew::Pairs, pairs > c.pairs, "overlapping pairs", c.pairs, pairs);
    const int manifolds = world.getDispatcher()->getNumManifolds();
    check(Outgrew::Manifolds, manifolds > c.manifolds, "contact manifolds", c.manifolds, manifolds);
    // The solver's tables share one bit, so after the first one named, later ones stay silent.
    if (!(already & Outgrew::Solver)) {
        if (const char* table = solver.Outgrown()) {
            now |= Outgrew::Solver;
            Log::Warning(
                "physics: the {} outgrew what was reserved for them; steps take memory from the heap while "
                "they grow — raise PhysicsCapacity for this scene (PhysicsWorld::Reserve)",
                table);
        }
    }
    return now;
}

}  // namespace ty
