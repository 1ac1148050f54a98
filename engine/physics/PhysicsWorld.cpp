#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletMemory.h"
#include "engine/physics/BulletPools.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Assembly.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace ty {

namespace {

constexpr int kUserBody = 1;
constexpr int kUserCollider = 2;
// Beyond this a body has run away as surely as if it were not finite.
constexpr float kFarAway = 1e7f;
// Any finite speed passes.
constexpr float kNoFaster = std::numeric_limits<float>::max();

// Comparisons that NaN fails, inline: asked of every awake body every step.
inline bool Within(const Vec3& v, float limit) {
    return std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}
inline bool Nearer(const Vec3& v, float limit) {
    return std::abs(v.x) < limit && std::abs(v.y) < limit && std::abs(v.z) < limit;
}
inline bool FiniteRotation(const Quat& q) {
    return Within(Vec3(q.x, q.y, q.z), kNoFaster) && std::abs(q.w) <= kNoFaster;
}

const RigidBody* OwnerBody(const btCollisionObject* o) {
    if (o->getUserIndex() == kUserBody)
        return static_cast<const RigidBody*>(o->getUserPointer());
    if (o->getUserIndex() == kUserCollider)
        return static_cast<const Collider*>(o->getUserPointer())->AttachedBody();
    return nullptr;
}

// The Assembly a collision object stands for, or 0 when it moves as a dynamic body (which meets the parts
// of its own assembly like anything else).
uint32_t FixedAssembly(const btCollisionObject* o, const RigidBody* owner) {
    if (owner && !owner->IsKinematic())
        return 0;
    if (o->getUserIndex() == kUserBody)
        return owner->AssemblyId();
    if (o->getUserIndex() == kUserCollider)
        return static_cast<const Collider*>(o->getUserPointer())->AssemblyId();
    return 0;
}

// Layers first (group = the layers an object has, mask = the layers it meets), then the pairs that nothing
// can move apart: static with static, a body with its own stand-alone colliders, and the parts of one
// assembly that no simulation moves.
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticObject() && !a->isKinematicObject() && b->isStaticObject() && !b->isKinematicObject())
            return false;
        const RigidBody* ownerA = OwnerBody(a);
        const RigidBody* ownerB = OwnerBody(b);
        if (ownerA && ownerA == ownerB)
            return false;
        const uint32_t assembly = FixedAssembly(a, ownerA);
        return assembly == 0 || assembly != FixedAssembly(b, ownerB);
    }
};

// Colliders of one body can lie on different layers; Bullet asks this for each child shape of a compound.
bool ChildShapesMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const Collider*>(s0->getUserPointer());
    auto* b = static_cast<const Collider*>(s1->getUserPointer());
    if (!a || !b)
        return true;
    return a->LayersMeet(*b);
}

btShapePairCallback previousChildCallback = nullptr;
btShapePairCallback previousCompoundCallback = nullptr;
int liveWorldCount = 0;

struct ColliderPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

ColliderPose PoseOf(const Collider& c) {
    const Transform& t = c.GetTransform();
    ColliderPose p;
    p.scale = t.WorldScale();
    p.rotation = t.Rotation();
    p.position = t.Position() + p.rotation * (c.Center() * p.scale);
    return p;
}

bool SamePose(const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb) {
    return glm::length(a - b) < 1e-5f && std::abs(glm::dot(qa, qb)) > 1.0f - 1e-7f;
}

template <typename T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

// Touching pairs come from manifolds, so the contact table holds as many as the manifold pool.
PhysicsWorld::PhysicsWorld(const PhysicsCapacity& capacity)
    : contacts_(static_cast<uint32_t>(std::max(capacity.manifolds, 1))), capacity_(capacity) {
    if (!BulletMemory::Installed())
        Log::Warning("physics: Bullet's allocator was replaced; stepping may allocate on the heap");
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = std::max(capacity_.manifolds, 1);
    pools.m_defaultMaxCollisionAlgorithmPoolSize = std::max(capacity_.pairs, 1);
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<ReservedDispatcher>(configuration_.get());
    dispatcher_->Watch(&contacts_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<ReservedSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders update their bounds when they move (SyncStandalone); sleeping bodies do not move.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<LayerFilter>();
    Reserve(capacity_);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    if (liveWorldCount++ == 0) {
        previousChildCallback = gCompoundChildShapePairCallback;
        previousCompoundCallback = gCompoundCompoundChildShapePairCallback;
        gCompoundChildShapePairCallback = ChildShapesMeet;
        gCompoundCompoundChildShapePairCallback = ChildShapesMeet;
    }
    colliders_.reserve(2048);
    bodies_.reserve(1024);
    dirtyColliders_.reserve(2048);
    layerDirty_.reserve(256);
    dirtyBodies_.reserve(1024);
    collidersLeaving_.reserve(256);
    bodiesLeaving_.reserve(64);
    movedStatics_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally go before the systems; anything left is cut loose without callbacks.
    while (!colliders_.empty())
        Unregister(*colliders_.back(), false);
    while (!bodies_.empty())
        Unregister(*bodies_.back(), false);
    if (--liveWorldCount == 0) {
        gCompoundChildShapePairCallback = previousChildCallback;
        gCompoundCompoundChildShapePairCallback = previousCompoundCallback;
    }
    world_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    if (!Engine::HasCurrent())
        return nullptr;
    return Engine::Current().GetSystem<PhysicsWorld>();
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBullet(world_->getGravity());
}

btCollisionDispatcher& PhysicsWorld::Dispatcher() {
    return *dispatcher_;
}

void PhysicsWorld::Reserve(const PhysicsCapacity& c) {
    capacity_.objects = std::max(capacity_.objects, c.objects);
    capacity_.pairs = std::max(capacity_.pairs, c.pairs);
    capacity_.contactPoints = std::max(capacity_.contactPoints, c.contactPoints);
    capacity_.joints = std::max(capacity_.joints, c.joints);
    capacity_.jointRows = std::max(capacity_.jointRows, c.jointRows);
    solver_->Reserve(capacity_);
    dispatcher_->Reserve(capacity_.manifolds);
    // The placeholder pairs must not meet the layer filter (they stand for no object).
    auto& pairs = static_cast<btHashedOverlappingPairCache&>(*world_->getPairCache());
    btOverlapFilterCallback* filter = pairs.getOverlapFilterCallback();
    pairs.setOverlapFilterCallback(nullptr);
    ReservePairs(pairs, *dispatcher_, capacity_.pairs);
    pairs.setOverlapFilterCallback(filter);
    ReserveIslands(*world_, capacity_.objects);
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    if (!IsFinite(gravity)) {
        Log::Warning("physics: gravity ({}, {}, {}) is not finite; kept", gravity.x, gravity.y, gravity.z);
        return;
    }
    world_->setGravity(ToBullet(gravity));
    for (RigidBody* b : bodies_) {
        if (b->inWorld_)
            b->body_->activate(true);
    }
}

// ---- registration ----

void PhysicsWorld::Register(Collider& c) {
    if (c.world_)
        return;
    c.world_ = this;
    c.id_ = nextColliderId_++;
    c.registryIndex_ = int(colliders_.size());
    colliders_.push_back(&c);
    // A shape kept from its last time in the world (or made with the scene) serves again unless its
    // settings, scale or mesh changed since.
    if (!c.shape_ || (c.watchesSource_ && c.SourceChanged()))
        c.shapeDirty_ = true;
    MarkDirty(c);
}

void PhysicsWorld::PrepareShape(Collider& c) {
    if (c.shape_ || c.world_ || c.watchesSource_)
        return;
    const Vec3 scale = c.GetTransform().WorldScale();
    c.shape_ = c.MakeShape(scale, false);
    c.shape_->setUserPointer(&c);
    c.boundsVersion_ = 0;
    c.syncedScale_ = scale;
    c.builtConcave_ = c.WantsConcave();
    c.shapeDirty_ = false;
}

void PhysicsWorld::Unregister(Collider& c, bool tell) {
    if (c.world_ != this)
        return;
    if (tell && contacts_.Delivering()) {
        // Its ends join the running pass; its body and routing stay as they are until the pass is over.
        contacts_.Forget(c);
        collidersLeaving_.push_back(c.GetHandle());
        return;
    }
    if (tell) {
        contacts_.Forget(c);
        // What the callbacks of its ends switched off leaves now; one that took this collider out or
        // switched it on again has had the last word.
        LeaveAfterPass();
        if (c.world_ != this || c.IsActiveAndEnabled())
            return;
    } else {
        contacts_.Drop(c);
    }
    Detach(c);
    EraseValue(dirtyColliders_, &c);
    EraseValue(layerDirty_, &c);
    c.attachDirty_ = false;
    size_t i = size_t(c.registryIndex_);
    colliders_[i] = colliders_.back();
    colliders_[i]->registryIndex_ = int(i);
    colliders_.pop_back();
    c.registryIndex_ = -1;
    c.world_ = nullptr;
    // The shape stays with the collider (a pooled coin comes back with it) and goes with it.
    c.boundsVersion_ = 0;
}

void PhysicsWorld::MarkDirty(Collider& c) {
    if (c.world_ != this || c.attachDirty_)
        return;
    c.attachDirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::MarkLayerDirty(Collider& c) {
    if (c.world_ != this)
        return;
    if (std::find(layerDirty_.begin(), layerDirty_.end(), &c) == layerDirty_.end())
        layerDirty_.push_back(&c);
}

void PhysicsWorld::MarkTreeDirty(SceneObject& root) {
    std::vector<Collider*>& below = collidersScratch_;
    below.clear();
    root.FindAllInChildren(below);
    for (Collider* c : below)
        MarkDirty(*c);
}

void PhysicsWorld::Register(RigidBody& b) {
    if (b.world_)
        return;
    b.world_ = this;
    b.registryIndex_ = int(bodies_.size());
    bodies_.push_back(&b);
    if (!b.body_) {
        // The body counts as made only from here: until then it ignores velocities and pushes.
        PrepareBody(b);
        b.compound_ = std::move(b.preparedCompound_);
        b.body_ = std::move(b.preparedBody_);
        // Its mass properties are set when it is rebuilt at the next step.
    }
    b.shapeDirty_ = true;
    b.materialDirty_ = true;
    b.syncedVersion_ = 0;
    MarkDirty(b);
    // Colliders on this object and below may now join this body.
    std::vector<Collider*>& below = collidersScratch_;
    below.clear();
    b.GetObject().FindAllInChildren(below);
    for (Collider* c : below)
        MarkDirty(*c);
}

void PhysicsWorld::PrepareBody(RigidBody& b) {
    // A body of a few parts (most are one) never grows its list as colliders come and go.
    constexpr size_t kUsualColliders = 4;
    b.colliders_.reserve(kUsualColliders);
    if (b.body_ || b.preparedBody_)
        return;
    b.preparedCompound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.preparedCompound_.get(),
                                                  btVector3(1, 1, 1) * b.mass_ * 0.1f);
    b.preparedBody_ = std::make_unique<btRigidBody>(info);
    b.preparedBody_->setUserPointer(&b);
    b.preparedBody_->setUserIndex(kUserBody);
}

void PhysicsWorld::Unregister(RigidBody& b, bool tell) {
    if (b.world_ != this)
        return;
    if (tell) {
        // Ends first, while every collider still routes to this body.
        for (size_t i = 0; i < colliders_.size(); ++i) {
            if (colliders_[i]->body_ == &b)
                contacts_.Forget(*colliders_[i]);
        }
        if (contacts_.Delivering()) {
            bodiesLeaving_.push_back(b.GetHandle());
            return;
        }
        LeaveAfterPass();
        if (b.world_ != this || b.IsActiveAndEnabled())
            return;
    }
    RemoveBodyFromWorld(b);
    // Its colliders stay: they become static or join a body further up at the next step.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        if (c.body_ != &b)
            continue;
        if (!tell)
            contacts_.Drop(c);
        Detach(c);
        MarkDirty(c);
    }
    b.colliders_.clear();
    EraseValue(dirtyBodies_, &b);
    size_t i = size_t(b.registryIndex_);
    bodies_[i] = bodies_.back();
    bodies_[i]->registryIndex_ = int(i);
    bodies_.pop_back();
    b.registryIndex_ = -1;
    b.world_ = nullptr;
}

void PhysicsWorld::MarkDirty(RigidBody& b) {
    if (b.world_ != this)
        return;
    b.shapeDirty_ = true;
    if (std::find(dirtyBodies_.begin(), dirtyBodies_.end(), &b) == dirtyBodies_.end())
        dirtyBodies_.push_back(&b);
    if (b.modeDirty_) {
        // Kinematic or not decides where concave colliders stand: they attach again.
        b.modeDirty_ = false;
        for (Collider* c : colliders_) {
            if (c->body_ == &b)
                MarkDirty(*c);
        }
    }
}

RigidBody* PhysicsWorld::FindBody(const Collider& c) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->GetObject();
        for (const auto& component : o.Components()) {
            auto* rb = dynamic_cast<RigidBody*>(component.get());
            if (rb && rb->world_ == this)
                return rb;
        }
    }
    return nullptr;
}

uint32_t PhysicsWorld::FindAssembly(const Collider& c) {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetObject().Components()) {
            auto* assembly = dynamic_cast<const Assembly*>(component.get());
            if (assembly && assembly->IsActiveAndEnabled())
                return assembly->Id();
        }
    }
    return 0;
}

// ---- attaching colliders ----

void PhysicsWorld::Detach(Collider& c) {
    if (c.object_) {
        world_->removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    if (RigidBody* b = c.body_) {
        auto it = std::find(b->colliders_.begin(), b->colliders_.end(), &c);
        if (it != b->colliders_.end()) {
            b->colliders_.erase(it);
            // The shape must leave the body now: the collider may be freed before the next step.
            if (b->body_->getCollisionShape() == c.shape_.get())
                b->body_->setCollisionShape(b->compound_.get());
            b->compound_->removeChildShape(c.shape_.get());
            if (b->inWorld_ && b->body_->getBroadphaseHandle())
                world_->getPairCache()->cleanProxyFromPairs(b->body_->getBroadphaseHandle(),
                                                            dispatcher_.get());
            MarkDirty(*b);
        }
        c.body_ = nullptr;
    }
}

void PhysicsWorld::Attach(Collider& c) {
    RigidBody* body = FindBody(c);
    bool dynamicBody = body && !body->kinematic_;
    bool concave = c.WantsConcave() && !dynamicBody;
    ColliderPose pose = PoseOf(c);
    if (c.shapeDirty_ || !c.shape_ || pose.scale != c.syncedScale_ || c.builtConcave_ != concave) {
        c.shape_ = c.MakeShape(pose.scale, dynamicBody);
        c.shape_->setUserPointer(&c);
        c.boundsVersion_ = 0;  // a new shape may take the old one's address
        c.syncedScale_ = pose.scale;
        c.builtConcave_ = concave;
        c.shapeDirty_ = false;
    }
    int layer = c.GetObject().Layer();
    c.layerBit_ = 1u << layer;
    c.collideMask_ = Engine::Current().GetLayers().CollideMask(layer);
    c.body_ = body;
    c.assembly_ = FindAssembly(c);
    c.syncedVersion_ = c.GetTransform().Version();
    if (body && !c.trigger_ && !concave) {
        body->colliders_.push_back(&c);
        MarkDirty(*body);
        return;
    }
    // Stand-alone: static, or following its body (triggers and concave meshes).
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserPointer(&c);
    object->setUserIndex(kUserCollider);
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger_)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static colliders count as asleep, as Bullet's own static bodies do: a sleeping body resting on one then
    // costs no narrow phase (its manifold, and so its contact, stays as it was).
    object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setWorldTransform(ToBullet(pose.position, pose.rotation));
    world_->addCollisionObject(object.get(), int(c.layerBit_), int(c.collideMask_));
    c.object_ = std::move(object);
}

void PhysicsWorld::RebuildBody(RigidBody& b) {
    RemoveBodyFromWorld(b);
    const Transform& t = b.GetTransform();
    Vec3 bodyPos = t.Position();
    Quat bodyRot = t.Rotation();
    Quat toLocal = glm::inverse(bodyRot);

    using Part = BodyPart;
    std::vector<Part>& parts = partsScratch_;
    parts.clear();
    float totalVolume = 0.0f;
    Vec3 weighted(0.0f);
    for (Collider* c : b.colliders_) {
        ColliderPose p = PoseOf(*c);
        Part part{c, toLocal * (p.position - bodyPos), glm::normalize(toLocal * p.rotation), 0.0f};
        btVector3 lo, hi;
        c->shape_->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        part.volume = std::max(e.x() * e.y() * e.z(), 1e-9f);
        c->localPosInBody_ = part.position;
        c->localRotInBody_ = part.rotation;
        c->syncedVersion_ = c->GetTransform().Version();
        totalVolume += part.volume;
        weighted += part.position * part.volume;
        parts.push_back(part);
    }
    Vec3 com = parts.empty() ? Vec3(0.0f) : weighted / totalVolume;

    // Rebuild the compound; one centred, unrotated collider is used directly (cheaper pairs).
    while (b.compound_->getNumChildShapes() > 0)
        b.compound_->removeChildShapeByIndex(b.compound_->getNumChildShapes() - 1);
    btCollisionShape* shape = b.compound_.get();
    if (parts.size() == 1 && glm::length(parts[0].position - com) < 1e-6f &&
        std::abs(parts[0].rotation.w) > 1.0f - 1e-7f) {
        shape = parts[0].collider->shape_.get();
    } else {
        for (const Part& p : parts)
            b.compound_->addChildShape(ToBullet(p.position - com, p.rotation), p.collider->shape_.get());
    }

    // Inertia: each part carries mass by volume; parallel axes about the centre of mass, diagonal kept.
    glm::mat3 inertia(0.0f);
    for (const Part& p : parts) {
        float m = b.mass_ * p.volume / totalVolume;
        btVector3 local(0, 0, 0);
        p.collider->shape_->calculateLocalInertia(m, local);
        glm::mat3 r = glm::mat3_cast(p.rotation);
        glm::mat3 diag(0.0f);
        diag[0][0] = local.x();
        diag[1][1] = local.y();
        diag[2][2] = local.z();
        Vec3 d = p.position - com;
        inertia +=
            r * diag * glm::transpose(r) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    btVector3 diagonal(inertia[0][0], inertia[1][1], inertia[2][2]);
    if (parts.empty())
        diagonal = btVector3(1, 1, 1) * b.mass_ * 0.1f;

    btRigidBody& rb = *b.body_;
    rb.setCollisionShape(shape);
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic_) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        // Zero mass marks a body static; a kinematic one must not be, or it would never meet static
        // colliders.
        flags &= ~btCollisionObject::CF_STATIC_OBJECT;
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setMassProps(b.mass_, diagonal);
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
        if (rb.getActivationState() == DISABLE_DEACTIVATION)
            rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    b.centerOfMassLocal_ = com;
    btTransform world = ToBullet(bodyPos + bodyRot * com, bodyRot);
    rb.setWorldTransform(world);
    rb.setInterpolationWorldTransform(world);
    rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
    rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
    b.syncedVersion_ = t.Version();
    b.lastFinitePosition_ = bodyPos;
    b.lastFiniteRotation_ = bodyRot;
    b.shapeDirty_ = false;
    b.modeDirty_ = false;
    b.materialDirty_ = true;
    AddBodyToWorld(b);
}

// A body meets what any of its colliders meets; a body without colliders stands for its object's layer.
void PhysicsWorld::UpdateBodyFilter(RigidBody& b) {
    uint32_t layers = 0, meets = 0;
    uint32_t assembly = b.colliders_.empty() ? 0 : b.colliders_.front()->assembly_;
    for (Collider* c : b.colliders_) {
        layers |= c->layerBit_;
        meets |= c->collideMask_;
        if (c->assembly_ != assembly)
            assembly = 0;
    }
    b.assembly_ = assembly;
    if (b.colliders_.empty()) {
        int layer = b.GetObject().Layer();
        layers = 1u << layer;
        meets = Engine::Current().GetLayers().CollideMask(layer);
    }
    b.layerBits_ = layers;
    b.collideMask_ = meets;
}

void PhysicsWorld::AddBodyToWorld(RigidBody& b) {
    if (b.inWorld_)
        return;
    UpdateBodyFilter(b);
    const uint32_t layers = b.layerBits_, meets = b.collideMask_;
    world_->addRigidBody(b.body_.get(), int(layers), int(meets));
    b.inWorld_ = true;
    b.ApplyMaterial();
    b.enteredWorld.Raise(b);
}

void PhysicsWorld::RemoveBodyFromWorld(RigidBody& b) {
    if (!b.inWorld_)
        return;
    b.leavingWorld.Raise(b);
    world_->removeRigidBody(b.body_.get());
    b.inWorld_ = false;
}

// ---- layers ----

void PhysicsWorld::Refilter(Collider& c) {
    int layer = c.GetObject().Layer();
    c.layerBit_ = 1u << layer;
    c.collideMask_ = Engine::Current().GetLayers().CollideMask(layer);
    if (c.object_) {
        // A fresh proxy drops the pairs the new layer forbids and finds the ones it allows.
        world_->removeCollisionObject(c.object_.get());
        world_->addCollisionObject(c.object_.get(), int(c.layerBit_), int(c.collideMask_));
    } else if (c.body_) {
        RefilterBody(*c.body_);
    }
}

void PhysicsWorld::RefilterBody(RigidBody& b) {
    if (!b.inWorld_)
        return;
    UpdateBodyFilter(b);
    const uint32_t layers = b.layerBits_, meets = b.collideMask_;
    // Constraints stay in the world while the body is re-added, so joints need not hear of it.
    world_->removeRigidBody(b.body_.get());
    world_->addRigidBody(b.body_.get(), int(layers), int(meets));
    b.ApplyMaterial();
}

void PhysicsWorld::RefilterAll() {
    for (Collider* c : colliders_) {
        int layer = c->GetObject().Layer();
        c->layerBit_ = 1u << layer;
        c->collideMask_ = Engine::Current().GetLayers().CollideMask(layer);
        if (c->object_) {
            world_->removeCollisionObject(c->object_.get());
            world_->addCollisionObject(c->object_.get(), int(c->layerBit_), int(c->collideMask_));
        }
    }
    for (RigidBody* b : bodies_)
        RefilterBody(*b);
}

// ---- the step ----

void PhysicsWorld::LeaveAfterPass() {
    // Ends were delivered in the pass; a collider or body switched on again before it ended stays.
    for (size_t i = 0; i < collidersLeaving_.size(); ++i) {
        auto* c = static_cast<Collider*>(HandleTable::Lookup(collidersLeaving_[i]));
        if (c && !c->IsActiveAndEnabled())
            Unregister(*c, false);
    }
    collidersLeaving_.clear();
    for (size_t i = 0; i < bodiesLeaving_.size(); ++i) {
        auto* b = static_cast<RigidBody*>(HandleTable::Lookup(bodiesLeaving_[i]));
        if (b && !b->IsActiveAndEnabled())
            Unregister(*b, false);
    }
    bodiesLeaving_.clear();
}

void PhysicsWorld::Flush() {
    if (contacts_.Delivering())
        return;
    uint64_t matrix = Engine::Current().GetLayers().MatrixVersion();
    if (matrix != matrixVersion_) {
        matrixVersion_ = matrix;
        layerDirty_.clear();
        RefilterAll();
    }
    // Colliders that moved inside their body, changed scale, or whose mesh changed.
    for (Collider* c : colliders_) {
        if (c->attachDirty_)
            continue;
        if (c->watchesSource_ && c->SourceChanged()) {
            c->shapeDirty_ = true;
            MarkDirty(*c);
            continue;
        }
        // Through the object: its transform is read inline, and this runs for every collider every step.
        uint64_t v = c->GetObject().GetTransform().Version();
        if (v == c->syncedVersion_)
            continue;
        if (c->GetTransform().WorldScale() != c->syncedScale_) {
            MarkDirty(*c);
            continue;
        }
        RigidBody* b = c->body_;
        if (b && !c->object_ && &c->GetObject() != &b->GetObject()) {
            ColliderPose p = PoseOf(*c);
            const Transform& t = b->GetTransform();
            Quat toLocal = glm::inverse(t.Rotation());
            Vec3 pos = toLocal * (p.position - t.Position());
            Quat rot = glm::normalize(toLocal * p.rotation);
            if (!SamePose(pos, rot, c->localPosInBody_, c->localRotInBody_))
                MarkDirty(*b);
            c->syncedVersion_ = v;
        } else if (b && !c->object_) {
            c->syncedVersion_ = v;
        }
    }
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
        // Attaching marks bodies dirty and rebuilding may raise events that touch colliders: loop until calm.
        while (!dirtyColliders_.empty()) {
            Collider* c = dirtyColliders_.back();
            dirtyColliders_.pop_back();
            c->attachDirty_ = false;
            EraseValue(layerDirty_, c);
            Detach(*c);
            if (c->world_ == this)
                Attach(*c);
        }
        for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
            RigidBody* b = dirtyBodies_[i];
            if (b->world_ == this && b->shapeDirty_)
                RebuildBody(*b);
        }
        dirtyBodies_.clear();
    }
    for (size_t i = 0; i < layerDirty_.size(); ++i)
        Refilter(*layerDirty_[i]);
    layerDirty_.clear();
}

void PhysicsWorld::SyncStandalone(Collider& c) {
    uint64_t v = c.GetObject().GetTransform().Version();
    if (v == c.syncedVersion_)
        return;
    c.syncedVersion_ = v;
    ColliderPose p = PoseOf(c);
    if (!IsFinite(p.position) || !IsFinite(p.rotation)) {
        Log::Warning("collider on '{}': its transform is not finite; it stays where it was",
                     c.GetObject().Name());
        return;
    }
    c.object_->setWorldTransform(ToBullet(p.position, p.rotation));
    world_->updateSingleAabb(c.object_.get());
    if (!c.body_)
        movedStatics_.push_back(c.object_.get());
}

// A static collider counts as asleep, so Bullet would not wake a sleeping body it moved away from: the body
// would hang where it lay, its contact going on. Every body touching a moved static collider (the other
// side of a manifold with points) is woken, and the step tests their pair afresh.
void PhysicsWorld::WakeAroundMovedStatics() {
    // Compared by address only: what the other side of a manifold points to is Bullet's to read.
    const auto moved = [this](const btCollisionObject* o) {
        return std::find(movedStatics_.begin(), movedStatics_.end(), o) != movedStatics_.end();
    };
    const int manifolds = dispatcher_->getNumManifolds();
    btPersistentManifold* const* list = dispatcher_->getInternalManifoldPointer();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *list[m];
        if (manifold.getNumContacts() == 0)
            continue;
        const btCollisionObject* a = manifold.getBody0();
        const btCollisionObject* b = manifold.getBody1();
        // activate leaves static and kinematic objects as they are.
        if (moved(a))
            b->activate();
        if (moved(b))
            a->activate();
    }
    movedStatics_.clear();
}

void PhysicsWorld::SyncBeforeStep(float dt) {
    for (RigidBody* b : bodies_) {
        if (!b->inWorld_)
            continue;
        btRigidBody& rb = *b->body_;
        if (b->materialDirty_ || b->dampingStep_ != dt)
            b->ApplyMaterial();
        Transform& t = b->GetObject().GetTransform();  // read inline: every body, every step
        bool moved = false;
        Vec3 pos;
        Quat rot;
        if (b->hasKinematicTarget_) {
            b->hasKinematicTarget_ = false;
            pos = b->kinematicTargetPos_;
            rot = b->kinematicTargetRot_;
            t.SetPositionAndRotation(pos, rot);
            moved = true;
        } else if (t.Version() != b->syncedVersion_) {
            pos = t.Position();
            rot = t.Rotation();
            moved = true;
        }
        if (moved) {
            b->syncedVersion_ = t.Version();
            if (!IsFinite(pos) || !IsFinite(rot)) {
                Log::Warning("rigid body '{}': its transform is not finite; it stays where it was",
                             b->GetObject().Name());
                moved = false;
            }
        }
        if (moved) {
            btTransform world = ToBullet(pos + rot * b->centerOfMassLocal_, rot);
            // Kinematic bodies: Bullet derives their velocity from the last pose to this one.
            rb.setWorldTransform(world);
            if (!b->kinematic_) {
                rb.setInterpolationWorldTransform(world);
                rb.activate(true);
            }
            b->lastFinitePosition_ = pos;
            b->lastFiniteRotation_ = rot;
        }
        if (!b->kinematic_)
            b->preStepVelocity_ = FromBullet(rb.getLinearVelocity());
    }
    for (Collider* c : colliders_) {
        if (c->object_)
            SyncStandalone(*c);
    }
    if (!movedStatics_.empty())
        WakeAroundMovedStatics();
}

void PhysicsWorld::SyncAfterStep() {
    for (RigidBody* b : bodies_) {
        if (!b->inWorld_)
            continue;
        btRigidBody& rb = *b->body_;
        if (b->kinematic_) {
            b->preStepVelocity_ = FromBullet(rb.getLinearVelocity());
            continue;
        }
        // Bullet takes a body whose bounds overflow out of the simulation; that is a runaway too.
        const bool dropped = rb.getActivationState() == DISABLE_SIMULATION;
        if (!rb.isActive() && !dropped)
            continue;
        const btTransform& world = rb.getWorldTransform();
        Vec3 com = FromBullet(world.getOrigin());
        Quat rot = FromBullet(world.getRotation());
        Vec3 v = FromBullet(rb.getLinearVelocity());
        Vec3 w = FromBullet(rb.getAngularVelocity());
        bool finite = !dropped && Nearer(com, kFarAway) && FiniteRotation(rot) && Within(v, kNoFaster) &&
                      Within(w, kNoFaster);
        Vec3 pos;
        if (finite) {
            rot = glm::normalize(rot);
            pos = com - rot * b->centerOfMassLocal_;
        } else {
            ++nonFiniteCount_;
            pos = b->lastFinitePosition_;
            rot = b->lastFiniteRotation_;
            Log::Warning(
                "rigid body '{}': its pose or velocity stopped being finite; put back at its last finite "
                "pose at rest ({} so far)",
                b->GetObject().Name(), nonFiniteCount_);
            btTransform back = ToBullet(pos + rot * b->centerOfMassLocal_, rot);
            rb.setWorldTransform(back);
            rb.setInterpolationWorldTransform(back);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
            rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
            rb.clearForces();
            rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(pos, rot);
        b->syncedVersion_ = t.Version();
        for (Collider* c : b->colliders_) {
            if (&c->GetObject() == &b->GetObject())
                c->syncedVersion_ = b->syncedVersion_;
        }
        b->lastFinitePosition_ = pos;
        b->lastFiniteRotation_ = rot;
    }
}

namespace {
// Bullet's compound algorithm keeps a stack of 64 tree nodes for as long as its pair lasts.
constexpr std::size_t kCompoundStackBytes = 64 * sizeof(void*);
constexpr uint64_t kIslandLists = 5;
constexpr uint64_t kTreeNodesPerObject = 2;
}  // namespace

void PhysicsWorld::SceneLoaded() {
    topUpPending_ = true;
}

void PhysicsWorld::TopUpBulletBlocks() {
    topUpPending_ = false;
    // The colliders of objects the scene keeps switched off (pools of coins, parts shown later) get their
    // shapes now rather than the first time they come into play.
    std::vector<Collider*>& waiting = collidersScratch_;
    waiting.clear();
    FindAll(waiting, true);
    for (Collider* c : waiting)
        PrepareShape(*c);
    BulletMemory::KeepReady();
    // A quarter of the pairs a compound, each holding one stack: pairs meeting for the first time in play
    // (coins thrown at a hazard's frame) find theirs ready.
    BulletMemory::KeepBlocksReady(kCompoundStackBytes, uint64_t(std::max(capacity_.pairs, 4) / 4));
    // Each object entering the world in play (a coin out of its pool, a hazard bought) takes a broad-phase
    // proxy and about two tree nodes (its leaf and a branch above it): enough are kept ready for the
    // scene to grow from what it holds now to the capacity's objects.
    const int present = world_->getNumCollisionObjects();
    const uint64_t room = uint64_t(std::max(capacity_.objects - present, 0));
    BulletMemory::KeepBlocksReady(sizeof(btDbvtProxy), room);
    BulletMemory::KeepBlocksReady(sizeof(btDbvtNode), kTreeNodesPerObject * room);
    // Bullet's island code keeps five lists of pointers (bodies and manifolds twice, joints) that double
    // as the world settles; each doubling takes one block of the next size, up to the capacity's. The
    // sizes up to kKeptReadyLargest are kept ready above; the doublings past it start there. The first of
    // those sizes is also what mesh trees and other middling arrays of Bullet take as they come in play,
    // which left the island lists short in a long course: it keeps twice as many.
    const std::size_t longest = sizeof(void*) * std::size_t(std::max(capacity_.manifolds, capacity_.objects));
    const std::size_t firstGrown = 2 * BulletMemory::kKeptReadyLargest;
    for (std::size_t bytes = firstGrown; bytes <= BulletMemory::kLargestGrown; bytes *= 2) {
        BulletMemory::KeepBlocksReady(bytes, bytes == firstGrown ? 2 * kIslandLists : kIslandLists);
        if (bytes >= longest)
            break;
    }
}

void PhysicsWorld::PhysicsStep(float stepSeconds) {
    if (!(stepSeconds > 0.0f))
        return;
    Flush();
    // After the scene's bodies joined the world, so what they took is not counted as ready.
    if (topUpPending_)
        TopUpBulletBlocks();
    SyncBeforeStep(stepSeconds);
    world_->stepSimulation(stepSeconds, 1, stepSeconds);
    outgrown_ = CheckCapacity(*world_, *solver_, capacity_, outgrown_);
    SyncAfterStep();
    contacts_.Update(*dispatcher_);
    LeaveAfterPass();
}

// ---- joints ----

void PhysicsWorld::AddJoint(btTypedConstraint& joint, bool ignoreCollisionBetweenBodies) {
    world_->addConstraint(&joint, ignoreCollisionBetweenBodies);
}

void PhysicsWorld::RemoveJoint(btTypedConstraint& joint) {
    world_->removeConstraint(&joint);
}

}  // namespace ty
