// PhysicsWorld: the engine system that owns the Bullet world. Add it with engine.AddSystem<PhysicsWorld>().
//
// Each physics step (the engine's PhysicsStep slot) it applies pending collider and body changes, sets
// static and kinematic poses from their transforms, steps Bullet exactly once by the step length, writes
// the poses of dynamic bodies back, guards against non-finite poses, and delivers contacts. Presses on
// colliders are routed by engine/press/PressRouter. Layers come from the engine's layer table. Depends on
// Bullet, engine/core and engine/geometry.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Math.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsCapacity.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btDiscreteDynamicsWorld;
class btTypedConstraint;
class btCollisionObject;
struct btOverlapFilterCallback;

namespace ty {

class Collider;
class RigidBody;
class SceneObject;
class ReservedDispatcher;
class ReservedSolver;

class PhysicsWorld : public EngineSystem {
  public:
    explicit PhysicsWorld(const PhysicsCapacity& capacity = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current engine, or null when it has none.
    static PhysicsWorld* Current();

    void PhysicsStep(float stepSeconds) override;
    // Bullet's pooled blocks are topped up for play at the next step, once the new scene's bodies have
    // joined the world and taken theirs.
    void SceneLoaded() override;

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    // Bodies put back after their pose or velocity stopped being finite.
    uint64_t NonFiniteCount() const { return nonFiniteCount_; }
    size_t TouchingPairCount() const { return contacts_.TouchingPairCount(); }
    bool Touching(const Collider& a, const Collider& b) const { return contacts_.Touching(a, b); }
    size_t BodyCount() const { return bodies_.size(); }
    size_t ColliderCount() const { return colliders_.size(); }

    // Applies pending changes (new, moved, re-layered colliders) now; queries call it first. While contacts
    // are being delivered the world stands still: the changes wait for the end of the pass.
    void Flush();

    // Makes room for at least this much (a scene that needs more than the defaults calls it as it starts);
    // nothing shrinks. The manifold pool keeps the size the world was made with.
    void Reserve(const PhysicsCapacity& capacity);
    const PhysicsCapacity& Capacity() const { return capacity_; }

    // ---- engine internals ----
    btDiscreteDynamicsWorld& BulletWorld() { return *world_; }
    btCollisionDispatcher& Dispatcher();
    // Joints between two bodies (the joint layer owns the constraint and removes it before it dies).
    void AddJoint(btTypedConstraint& joint, bool ignoreCollisionBetweenBodies);
    void RemoveJoint(btTypedConstraint& joint);

    void Register(Collider& collider);
    // `tell`: deliver the end of its touching pairs (not while it is being freed).
    void Unregister(Collider& collider, bool tell = true);
    void MarkDirty(Collider& collider);
    void MarkLayerDirty(Collider& collider);
    // Every collider on `root` and below attaches again at the next step (an Assembly came or went).
    void MarkTreeDirty(SceneObject& root);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body, bool tell = true);
    void MarkDirty(RigidBody& body);
    // Builds the Bullet body and compound a RigidBody keeps for life, and room for its colliders, so that a
    // pooled body's first entry into the world takes nothing from the heap mid-frame.
    static void PrepareBody(RigidBody& body);
    // Makes the shape of a collider that is not in the world yet, at its object's scale now, for it to keep.
    static void PrepareShape(Collider& collider);

  private:
    void TopUpBulletBlocks();
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void RebuildBody(RigidBody& body);
    void UpdateBodyFilter(RigidBody& body);
    void AddBodyToWorld(RigidBody& body);
    void RemoveBodyFromWorld(RigidBody& body);
    void Refilter(Collider& collider);
    void RefilterBody(RigidBody& body);
    void RefilterAll();
    void SyncBeforeStep(float dt);
    void SyncAfterStep();
    void SyncStandalone(Collider& collider);
    void WakeAroundMovedStatics();
    RigidBody* FindBody(const Collider& collider) const;
    static uint32_t FindAssembly(const Collider& collider);
    // Colliders and bodies switched off during a contact pass leave once the pass is over.
    void LeaveAfterPass();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<ReservedDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<ReservedSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Collider*> layerDirty_;
    std::vector<RigidBody*> dirtyBodies_;
    // Scratch lists kept between calls so that pooled bodies coming back into the world (coins) cost no
    // heap allocation once they have been seen at their size.
    struct BodyPart {
        Collider* collider;
        Vec3 position;
        Quat rotation;
        float volume;
    };
    std::vector<BodyPart> partsScratch_;
    std::vector<Collider*> collidersScratch_;
    ContactTracker contacts_;
    PhysicsCapacity capacity_;
    uint32_t outgrown_ = 0;      // Outgrew bits already said in the log
    bool topUpPending_ = false;  // a scene was built: top up Bullet's blocks at the next step
    std::vector<Handle> collidersLeaving_;
    std::vector<Handle> bodiesLeaving_;
    uint64_t matrixVersion_ = 0;
    std::vector<const btCollisionObject*> movedStatics_;  // static colliders placed anew this step
    uint64_t nonFiniteCount_ = 0;
    uint32_t nextColliderId_ = 1;
};

}  // namespace ty
