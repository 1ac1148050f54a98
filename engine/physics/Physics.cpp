/*
 * Answers ray and sphere queries and relays gravity for the engine's current PhysicsWorld, keeping
 * no state of its own except a flag for a warning given once. A query checks its input, finds the
 * world, flushes pending collider changes, then runs a Bullet test with a callback. The callback
 * filters twice: first by the proxy's layer bits, then by the collider actually hit, since one
 * body can carry colliders of several layers. Both sphere queries share one routine that either
 * collects colliders or settles for the first.
 */
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace ty {

namespace {

// Rays need an end; nothing in a course is this far away.
constexpr float kLongestRay = 1e5f;

PhysicsWorld* World() {
    PhysicsWorld* world = PhysicsWorld::Current();
    static bool warned = false;
    if (!world && !warned) {
        warned = true;
        Log::Warning(
            "physics: the engine has no PhysicsWorld system; queries find nothing. Add it with "
            "engine.AddSystem<PhysicsWorld>()");
    }
    return world;
}

bool Accepts(const Collider* c, uint32_t mask, bool hitTriggers) {
    return c && (c->LayerBit() & mask) && (hitTriggers || !c->IsTrigger());
}

// The collider behind a leaf of a query: a compound child carries it on its shape, a triangle of a
// concave mesh on its collision object.
Collider* ColliderOfLeaf(const btCollisionObjectWrapper* leaf) {
    if (auto* c = static_cast<Collider*>(leaf->getCollisionShape()->getUserPointer()))
        return c;
    return ContactTracker::ColliderOf(leaf->getCollisionObject(), -1);
}

struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

    // Replaces Bullet's own group and mask test, so a layer that collides with nothing can still
    // be queried. A body on layer bits 0b110 passes mask 0b010 here; its child on 0b100 is refused
    // later, by Accepts.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (uint32_t(proxy->m_collisionFilterGroup) & mask_) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ContactTracker::ColliderOf(result.m_collisionObject, child);
        // Returning the fraction unchanged leaves the ray's reach as it was, so a refused trigger
        // does not hide what lies behind it.
        if (!Accepts(c, mask_, triggers_))
            return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    Collider* collider = nullptr;
    uint32_t mask_;
    bool triggers_;
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    SphereOverlap(const btCollisionObject* probe, uint32_t mask, bool triggers, std::vector<Collider*>* out)
        : probe_(probe), mask_(mask), triggers_(triggers), out_(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !found_ && (uint32_t(proxy->m_collisionFilterGroup) & mask_) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are near but still apart; a positive distance is a gap,
        // and exactly touching (0) counts as overlap.
        if (cp.getDistance() > 0.0f)
            return 0.0f;
        // Bullet may hand over the pair in either order, so the probe is told apart by address.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe_ ? w1 : w0;
        Collider* c = ColliderOfLeaf(other);
        if (!Accepts(c, mask_, triggers_))
            return 0.0f;
        if (!out_) {
            // Without a list one match is enough: needsCollision then turns down the remaining
            // proxies.
            found_ = true;
        } else if (std::find(out_->begin(), out_->end(), c) == out_->end()) {
            out_->push_back(c);
        }
        return 0.0f;
    }

    const btCollisionObject* probe_;
    uint32_t mask_;
    bool triggers_;
    std::vector<Collider*>* out_;
    bool found_ = false;
};

bool RunSphere(const Vec3& center, float radius, uint32_t mask, bool hitTriggers,
               std::vector<Collider*>* out) {
    if (!IsFinite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Warning("physics: sphere query at ({}, {}, {}) radius {} is not valid; nothing found", center.x,
                     center.y, center.z, radius);
        return false;
    }
    PhysicsWorld* world = World();
    if (!world)
        return false;
    // Does nothing while contact events are being delivered, so a query made from such a callback
    // sees the colliders as they stood.
    world->Flush();
    // A radius of 0 is allowed and becomes a tiny sphere of 0.0001, in effect a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    SphereOverlap callback(&probe, mask, hitTriggers, out);
    world->BulletWorld().contactTest(&probe, callback);
    // found_ is set only when there is no list; with one, the caller must pass it in empty for the
    // result to be right.
    return out ? !out->empty() : callback.found_;
}

}  // namespace

Vec3 Physics::Gravity() {
    PhysicsWorld* world = World();
    return world ? world->Gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& gravity) {
    if (PhysicsWorld* world = World())
        world->SetGravity(gravity);
}

uint64_t Physics::NonFiniteCount() {
    // Asks for the world directly, so reading the count neither logs nor uses up the single
    // warning.
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->NonFiniteCount() : 0;
}

bool Physics::RayCast(const Ray& ray, RayHit& hit, float maxDistance, uint32_t mask, bool hitTriggers) {
    Vec3 dir = NormalizedOrZero(ray.direction);
    // NaN has to be caught here: it would pass the `<= 0` test below and come out of std::min
    // unchanged.
    if (!IsFinite(ray.origin) || dir == Vec3(0.0f) || std::isnan(maxDistance)) {
        Log::Warning("physics: ray from ({}, {}, {}) along ({}, {}, {}) is not valid; nothing hit",
                     ray.origin.x, ray.origin.y, ray.origin.z, ray.direction.x, ray.direction.y,
                     ray.direction.z);
        return false;
    }
    PhysicsWorld* world = World();
    if (!world || maxDistance <= 0.0f)
        return false;
    world->Flush();
    // Also makes an unlimited ray finite: infinity times a zero direction component would give NaN
    // in the end point.
    float length = std::min(maxDistance, kLongestRay);
    btVector3 from = ToBullet(ray.origin);
    btVector3 to = ToBullet(ray.origin + dir * length);
    NearestRay callback(from, to, mask, hitTriggers);
    world->BulletWorld().rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.collider)
        return false;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = NormalizedOrZero(FromBullet(callback.m_hitNormalWorld));
    // The direction has unit length, so the fraction scales straight to distance: 0.25 of a 40
    // long ray is 10.
    hit.distance = callback.m_closestHitFraction * length;
    hit.collider = callback.collider;
    hit.body = callback.collider->AttachedBody();
    return true;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, uint32_t mask,
                           bool hitTriggers) {
    results.clear();
    RunSphere(center, radius, mask, hitTriggers, &results);
    return int(results.size());
}

bool Physics::CheckSphere(const Vec3& center, float radius, uint32_t mask, bool hitTriggers) {
    return RunSphere(center, radius, mask, hitTriggers, nullptr);
}

}  // namespace ty
