/*
 * Builds a Bullet world that steps without the engine, and tallies what a world holds while it
 * runs. The constructor hooks the pair filter into the broadphase's pair cache, so static
 * colliders put in by AddStatic form no pairs with each other. The census is separate: Sample adds
 * one snapshot to running totals, and Report turns these into means.
 */
#include "bench/BareWorld.h"

#include "engine/physics/ContactTracker.h"

namespace ty::bench {

bool StaticPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // A custom callback replaces Bullet's own group and mask test, so it is repeated here; both
    // sides must accept.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Kinematic objects don't count as static, so a moving platform still pairs with a fixed
    // floor.
    const bool aStatic = a->isStaticObject() && !a->isKinematicObject();
    const bool bStatic = b->isStaticObject() && !b->isKinematicObject();
    return !(aStatic && bStatic);
}

BareWorld::BareWorld()
    : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    world_.setForceUpdateAllAabbs(false);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
}

// Callers take their bodies, objects and joints out before they free them, as Bullet requires.
BareWorld::~BareWorld() = default;

void BareWorld::AddStatic(btCollisionObject& object, int group, int mask) {
    // The flag is set before the add because the filter reads it once the object enters the
    // broadphase.
    object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    object.setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(&object, group, mask);
}

void WorldCensus::Sample(btDiscreteDynamicsWorld& world) {
    ++samples_;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        if (!o->isStaticOrKinematicObject() && o->isActive())
            ++awake_;
    }
    btDispatcher& dispatcher = *world.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (m.getNumContacts() > 0)
            ++touching_;
        for (int p = 0; p < m.getNumContacts(); ++p) {
            // One near point is enough: a manifold with four points, two of them near, adds one.
            if (m.getContactPoint(p).getDistance() <= ContactTracker::kTouchDistance) {
                ++pairs_;
                break;
            }
        }
    }
}

void WorldCensus::Report(benchmark::State& state) const {
    state.counters["awake_bodies"] = AwakeBodies();
    state.counters["touching_manifolds"] = TouchingManifolds();
    state.counters["touching_pairs"] = TouchingPairs();
}

}  // namespace ty::bench
