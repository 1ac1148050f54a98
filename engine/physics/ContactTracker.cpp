#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace ty {

namespace {

constexpr size_t kMaxPointsPerPair = 16;

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

Collider* Lookup(Handle h) {
    return static_cast<Collider*>(HandleTable::Lookup(h));
}

bool BoundsOverlap(const Collider& a, const Collider& b) {
    Bounds x = a.WorldBounds(), y = b.WorldBounds();
    return glm::all(glm::lessThanEqual(x.min, y.max)) && glm::all(glm::lessThanEqual(y.min, x.max));
}

}  // namespace

ContactTracker::ContactTracker() {
    previous_.reserve(4096);
    current_.reserve(4096);
    previousPoints_.reserve(4096 * 4);
    currentPoints_.reserve(4096 * 4);
    pending_.reserve(8192);
    flipped_.reserve(kMaxPointsPerPair);
}

Collider* ContactTracker::ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape && shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
            return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

void ContactTracker::Scan(btCollisionDispatcher& dispatcher) {
    current_.clear();
    currentPoints_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0)
            continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        if (!o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound()) {
            ScanSimple(*manifold, count);
            continue;
        }
        // A compound manifold may hold points of several child pairs; each point finds its own pair.
        size_t firstPair = current_.size();
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            bool trigger = c0->IsTrigger() || c1->IsTrigger();
            if (!trigger && pt.getDistance() > kTouchDistance)
                continue;
            bool flip = c0->Id() > c1->Id();
            Collider* a = flip ? c1 : c0;
            Collider* b = flip ? c0 : c1;
            uint64_t key = PairKey(a->Id(), b->Id());
            Pair* pair = nullptr;
            for (size_t k = firstPair; k < current_.size(); ++k) {
                if (current_[k].key == key)
                    pair = &current_[k];
            }
            if (!pair) {
                if (current_.size() == current_.capacity())
                    break;  // tables are sized for far more pairs than a scene has
                Pair p;
                p.key = key;
                p.a = a->GetHandle();
                p.b = b->GetHandle();
                p.trigger = trigger;
                p.firstPoint = uint32_t(currentPoints_.size());
                auto velocity = [](const Collider& c) {
                    RigidBody* body = c.AttachedBody();
                    return body ? body->preStepVelocity_ : Vec3(0.0f);
                };
                p.relativeVelocity = velocity(*a) - velocity(*b);
                current_.push_back(p);
                pair = &current_.back();
            }
            if (trigger || pair->pointCount >= 4)
                continue;  // points inside a trigger mean nothing
            // Points of one pair are contiguous only when its manifold's points are not interleaved with
            // another pair's; interleaving (several children) is regrouped in SortAndMerge.
            if (pair->firstPoint + pair->pointCount != currentPoints_.size()) {
                // Move this pair's points to the end so they stay together.
                uint32_t start = uint32_t(currentPoints_.size());
                for (uint32_t k = 0; k < pair->pointCount; ++k)
                    currentPoints_.push_back(currentPoints_[pair->firstPoint + k]);
                pair->firstPoint = start;
            }
            ContactPoint& cp = currentPoints_.emplace_back();
            cp.point = FromBullet((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal lies on body 1 and points towards body 0.
            const Vec3 n = FromBullet(pt.m_normalWorldOnB);
            cp.normal = flip ? -n : n;
            cp.separation = pt.getDistance();
            ++pair->pointCount;
        }
    }
    // Triggers touch while their bounds still overlap (their manifold points linger after leaving).
    for (Pair& p : current_) {
        if (p.trigger && !BoundsOverlap(*Lookup(p.a), *Lookup(p.b)))
            p.dead = true;
    }
}

// The common case: one collider on each side, so the whole manifold is one pair.
void ContactTracker::ScanSimple(const btPersistentManifold& manifold, int count) {
    auto* c0 = static_cast<Collider*>(manifold.getBody0()->getCollisionShape()->getUserPointer());
    auto* c1 = static_cast<Collider*>(manifold.getBody1()->getCollisionShape()->getUserPointer());
    if (!c0 || !c1 || current_.size() == current_.capacity())
        return;
    const bool trigger = c0->IsTrigger() || c1->IsTrigger();
    const bool flip = c0->Id() > c1->Id();
    Collider* a = flip ? c1 : c0;
    Collider* b = flip ? c0 : c1;
    Pair p;
    p.key = PairKey(a->Id(), b->Id());
    p.firstPoint = uint32_t(currentPoints_.size());
    if (trigger) {
        p.trigger = true;
    } else {
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& pt = manifold.getContactPoint(i);
            if (pt.getDistance() > kTouchDistance)
                continue;
            // Written in place: a temporary point copied in costs a stalled load for each of a thousand
            // points a step.
            ContactPoint& cp = currentPoints_.emplace_back();
            const Vec3 n = FromBullet(pt.m_normalWorldOnB);
            cp.point = FromBullet((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = flip ? -n : n;
            cp.separation = pt.getDistance();
            ++p.pointCount;
        }
        if (p.pointCount == 0)
            return;
    }
    p.a = a->GetHandle();
    p.b = b->GetHandle();
    RigidBody* ba = a->AttachedBody();
    RigidBody* bb = b->AttachedBody();
    p.relativeVelocity = (ba ? ba->preStepVelocity_ : Vec3(0.0f)) - (bb ? bb->preStepVelocity_ : Vec3(0.0f));
    current_.push_back(p);
}

void ContactTracker::SortAndMerge() {
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // Several manifolds can meet the same collider pair (compound against compound): merge them.
    size_t w = 0;
    for (size_t r = 0; r < current_.size(); ++r) {
        if (current_[r].dead)
            continue;
        if (w > 0 && current_[w - 1].key == current_[r].key) {
            Pair& into = current_[w - 1];
            const Pair& from = current_[r];
            uint32_t start = uint32_t(currentPoints_.size());
            uint32_t total = std::min<uint32_t>(into.pointCount + from.pointCount, kMaxPointsPerPair);
            for (uint32_t k = 0; k < into.pointCount; ++k)
                currentPoints_.push_back(currentPoints_[into.firstPoint + k]);
            for (uint32_t k = 0; k < from.pointCount && into.pointCount + k < total; ++k)
                currentPoints_.push_back(currentPoints_[from.firstPoint + k]);
            into.firstPoint = start;
            into.pointCount = total;
            continue;
        }
        current_[w++] = current_[r];
    }
    current_.resize(w);
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher) {
    Scan(dispatcher);
    SortAndMerge();

    // Merge-walk the sorted tables: only now = begin, both = stay, only before = end.
    pending_.clear();
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (i < previous_.size() && previous_[i].dead) {
            ++i;
            continue;
        }
        if (j < current_.size() && (i == previous_.size() || current_[j].key < previous_[i].key)) {
            pending_.push_back({Kind::Begin, false, uint32_t(j++)});
        } else if (j == current_.size() || previous_[i].key < current_[j].key) {
            if (previous_[i].delivered)
                pending_.push_back({Kind::End, true, uint32_t(i)});
            ++i;
        } else {
            // A pair that changed between solid and trigger (a flag flipped) starts over.
            if (previous_[i].trigger != current_[j].trigger) {
                if (previous_[i].delivered)
                    pending_.push_back({Kind::End, true, uint32_t(i)});
                pending_.push_back({Kind::Begin, false, uint32_t(j)});
            } else {
                current_[j].delivered = previous_[i].delivered;
                pending_.push_back({current_[j].delivered ? Kind::Stay : Kind::Begin, false, uint32_t(j)});
            }
            ++i;
            ++j;
        }
    }

    delivering_ = true;
    for (size_t k = 0; k < pending_.size(); ++k) {
        const Pending e = pending_[k];
        if (e.fromPrevious) {
            Deliver(e.kind, previous_[e.index], previousPoints_);
        } else {
            Pair& p = current_[e.index];
            if (p.dead)
                continue;  // a collider left the simulation during this delivery
            if (e.kind == Kind::Begin)
                p.delivered = true;
            Deliver(e.kind, p, currentPoints_);
        }
    }
    delivering_ = false;
    std::swap(previous_, current_);
    std::swap(previousPoints_, currentPoints_);
}

void ContactTracker::Deliver(Kind kind, Pair& pair, const std::vector<ContactPoint>& points) {
    Collider* a = Lookup(pair.a);
    Collider* b = Lookup(pair.b);
    if (!a || !b)
        return;
    if (pair.trigger) {
        DeliverTrigger(kind, *a, *b);
        if ((b = Lookup(pair.b)) && (a = Lookup(pair.a)))
            DeliverTrigger(kind, *b, *a);
        return;
    }
    std::span<const ContactPoint> seenFromA(points.data() + pair.firstPoint, pair.pointCount);
    DeliverSolid(kind, *a, *b, seenFromA, pair.relativeVelocity);
    if (kind != Kind::End && pair.dead)
        return;
    a = Lookup(pair.a);
    b = Lookup(pair.b);
    if (!a || !b)
        return;
    flipped_.clear();
    for (const ContactPoint& p : seenFromA) {
        ContactPoint& f = flipped_.emplace_back();
        f.point = p.point;
        f.normal = -p.normal;
        f.separation = p.separation;
    }
    DeliverSolid(kind, *b, *a, std::span<const ContactPoint>(flipped_.data(), flipped_.size()),
                 -pair.relativeVelocity);
}

namespace {

// Calls `call` on every enabled component of `object`, surviving handlers that add components.
template <typename Call>
void Broadcast(SceneObject& object, Call call) {
    // Objects are freed only at the end of a frame, so the list stays; it may grow inside a handler.
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.IsActiveAndEnabled() && !c.IsGoingAway())
            call(c);
    }
}

// The end of a contact also reaches components whose object is just going away.
template <typename Call>
void BroadcastEnd(SceneObject& object, Call call) {
    Handle handle = object.GetHandle();
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        if (c.HasWoken() && c.IsEnabled())
            call(c);
        if (!HandleTable::Lookup(handle))
            return;
    }
}

template <typename Call>
void SendToBoth(Collider& self, bool ending, Call call) {
    SceneObject& own = self.GetObject();
    RigidBody* body = self.AttachedBody();
    SceneObject* bodyObject = body ? &body->GetObject() : nullptr;
    Handle bodyHandle = bodyObject ? bodyObject->GetHandle() : Handle{};
    if (ending) {
        BroadcastEnd(own, call);
    } else {
        Broadcast(own, call);
    }
    if (bodyObject && bodyObject != &own && HandleTable::Lookup(bodyHandle)) {
        if (ending) {
            BroadcastEnd(*bodyObject, call);
        } else {
            Broadcast(*bodyObject, call);
        }
    }
}

}  // namespace

void ContactTracker::DeliverSolid(Kind kind, Collider& self, Collider& other,
                                  std::span<const ContactPoint> points, const Vec3& relativeVelocity) {
    Contact contact;
    contact.thisCollider = &self;
    contact.otherCollider = &other;
    contact.otherBody = other.AttachedBody();
    contact.otherObject = &other.GetObject();
    contact.points = points;
    contact.relativeVelocity = relativeVelocity;
    switch (kind) {
        case Kind::Begin:
            SendToBoth(self, false, [&](Component& c) { c.OnContactBegin(contact); });
            break;
        case Kind::Stay:
            SendToBoth(self, false, [&](Component& c) { c.OnContactStay(contact); });
            break;
        case Kind::End:
            SendToBoth(self, true, [&](Component& c) { c.OnContactEnd(contact); });
            break;
    }
}

void ContactTracker::DeliverTrigger(Kind kind, Collider& self, Collider& other) {
    switch (kind) {
        case Kind::Begin:
            SendToBoth(self, false, [&](Component& c) { c.OnTriggerBegin(other); });
            break;
        case Kind::Stay:
            SendToBoth(self, false, [&](Component& c) { c.OnTriggerStay(other); });
            break;
        case Kind::End:
            SendToBoth(self, true, [&](Component& c) { c.OnTriggerEnd(other); });
            break;
    }
}

void ContactTracker::Forget(const Collider& collider) {
    Handle h = collider.GetHandle();
    // Between steps the pairs of the last step live in previous_; during a delivery, in current_.
    std::vector<Pair>& table = delivering_ ? current_ : previous_;
    std::vector<ContactPoint>& points = delivering_ ? currentPoints_ : previousPoints_;
    for (size_t i = 0; i < table.size(); ++i) {
        Pair& p = table[i];
        if (p.dead || (p.a != h && p.b != h))
            continue;
        p.dead = true;
        if (p.delivered)
            Deliver(Kind::End, p, points);
    }
}

size_t ContactTracker::TouchingPairCount() const {
    size_t n = 0;
    for (const Pair& p : previous_)
        n += !p.dead;
    return n;
}

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    uint64_t key = a.Id() < b.Id() ? PairKey(a.Id(), b.Id()) : PairKey(b.Id(), a.Id());
    for (const Pair& p : previous_) {
        if (p.key == key && !p.dead)
            return true;
    }
    return false;
}

}  // namespace ty
