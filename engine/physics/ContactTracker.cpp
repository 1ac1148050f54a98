#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/RigidBody.h"

namespace ty {

namespace {

constexpr uint32_t kMaxPointsPerPair = 16;

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

bool BoundsOverlap(const Collider& a, const Collider& b) {
    Bounds x = a.WorldBounds(), y = b.WorldBounds();
    return glm::all(glm::lessThanEqual(x.min, y.max)) && glm::all(glm::lessThanEqual(y.min, x.max));
}

// Inlined: a call per point costs more than the point's own arithmetic.
[[gnu::always_inline]] inline void WritePoint(ContactPoint& out, const btManifoldPoint& pt, bool flip) {
    // Bullet's normal lies on body 1 and points towards body 0.
    const Vec3 n = FromBullet(pt.m_normalWorldOnB);
    out.point = FromBullet((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    out.normal = flip ? -n : n;
    out.separation = pt.getDistance();
}

}  // namespace

ContactTracker::ContactTracker(uint32_t pairCapacity) : pairCapacity_(pairCapacity) {
    for (Table* t : {&previous_, &current_}) {
        t->pairs.reserve(pairCapacity);
        t->points.resize(size_t(pairCapacity) * kPointsPerPair);
    }
    scannedKeys_.reserve(pairCapacity);
    lastScannedKeys_.reserve(pairCapacity);
    sortedOrder_.reserve(pairCapacity);
    merged_.reserve(pairCapacity);
    memos_.reserve(pairCapacity);
    // Per pair: an end from the last step, a begin now, and an end queued by a collider leaving.
    pending_.reserve(size_t(pairCapacity) * 3);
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

void ContactTracker::ReportFull() {
    if (fullReported_)
        return;
    fullReported_ = true;
    Log::Warning(
        "physics: the contact table is full ({} pairs, {} points); touches past it go unreported. Give the "
        "PhysicsWorld a larger pair capacity",
        pairCapacity_, current_.points.size());
}

Vec3 ContactTracker::PreStepVelocity(const Collider& c) {
    const RigidBody* body = c.AttachedBody();
    return body ? body->preStepVelocity_ : Vec3(0.0f);
}

ContactPoint* ContactTracker::NextPoint() {
    if (current_.pointsUsed == current_.points.size()) {
        ReportFull();
        return nullptr;
    }
    return &current_.points[current_.pointsUsed++];
}

// Inlined into the scans, which call it once for every touching manifold.
[[gnu::always_inline]] inline ContactTracker::Pair* ContactTracker::AddPair(Collider& a, Collider& b,
                                                                            bool trigger) {
    if (current_.pairs.size() == pairCapacity_) {
        ReportFull();
        return nullptr;
    }
    Pair& p = current_.pairs.emplace_back();
    p.key = PairKey(a.Id(), b.Id());
    p.a = &a;
    p.b = &b;
    p.handleA = a.GetHandle();
    p.handleB = b.GetHandle();
    p.trigger = trigger;
    p.firstPoint = current_.pointsUsed;
    p.relativeVelocity = PreStepVelocity(a) - PreStepVelocity(b);
    return &p;
}

void ContactTracker::Scan(btCollisionDispatcher& dispatcher) {
    current_.pairs.clear();
    current_.pointsUsed = 0;
    const int manifolds = dispatcher.getNumManifolds();
    if (memos_.size() < size_t(manifolds))
        memos_.resize(size_t(manifolds));
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        ManifoldMemo& memo = memos_[size_t(m)];
        if (count == 0) {
            memo.valid = false;
            continue;
        }
        if (!manifold->getBody0()->getCollisionShape()->isCompound() &&
            !manifold->getBody1()->getCollisionShape()->isCompound()) {
            ScanSimple(*manifold, count, memo);
        } else {
            memo.valid = false;
            ScanCompound(*manifold, count);
        }
    }
    // Triggers touch while their bounds still overlap (their manifold points linger after leaving).
    for (Pair& p : current_.pairs) {
        if (p.trigger && !BoundsOverlap(*p.a, *p.b))
            p.dead = true;
    }
}

// The common case: one collider on each side, so the whole manifold is one pair.
void ContactTracker::ScanSimple(const btPersistentManifold& manifold, int count, ManifoldMemo& memo) {
    const bool known = memo.valid;
    memo.valid = false;
    const btCollisionObject* o0 = manifold.getBody0();
    const btCollisionObject* o1 = manifold.getBody1();
    auto* c0 = static_cast<Collider*>(o0->getCollisionShape()->getUserPointer());
    auto* c1 = static_cast<Collider*>(o1->getCollisionShape()->getUserPointer());
    if (!c0 || !c1)
        return;
    const bool trigger = c0->IsTrigger() || c1->IsTrigger();
    const bool flip = c0->Id() > c1->Id();
    Collider& a = flip ? *c1 : *c0;
    Collider& b = flip ? *c0 : *c1;
    if (trigger) {
        AddPair(a, b, true);  // points inside a trigger mean nothing
        return;
    }
    if (current_.pairs.size() == pairCapacity_) {
        ReportFull();
        return;
    }
    const uint32_t first = current_.pointsUsed;
    const btManifoldPoint& firstPoint = manifold.getContactPoint(0);
    // Bullet only refreshes a manifold in a step where one of its objects is awake: when neither was at
    // the last scan nor is now, the points are the ones read then (a resting pile's many pairs).
    const bool asleep = !o0->isActive() && !o1->isActive();
    const bool unchanged = known && asleep && memo.asleep && memo.manifold == &manifold &&
                           memo.object0 == o0 && memo.object1 == o1 && memo.count == count &&
                           memo.flip == flip && memo.lifeTime0 == firstPoint.getLifeTime() &&
                           memo.distance0 == firstPoint.getDistance() &&
                           first + memo.pointCount <= current_.points.size();
    bool touching = false;
    if (unchanged) {
        touching = memo.touching;
        std::copy_n(previous_.points.begin() + memo.firstPoint, memo.pointCount,
                    current_.points.begin() + first);
        current_.pointsUsed += memo.pointCount;
    } else {
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& pt = manifold.getContactPoint(i);
            if (pt.getDistance() > kTouchDistance)
                continue;
            touching = true;
            // Written in place: a temporary point copied in costs a stalled load for each of a thousand
            // points a step.
            if (ContactPoint* out = NextPoint())
                WritePoint(*out, pt, flip);
        }
    }
    memo = {&manifold,
            o0,
            o1,
            count,
            firstPoint.getLifeTime(),
            firstPoint.getDistance(),
            first,
            current_.pointsUsed - first,
            asleep,
            flip,
            touching,
            true};
    if (!touching)
        return;
    Pair* p = AddPair(a, b, false);
    p->firstPoint = first;
    p->pointCount = current_.pointsUsed - first;
}

// A compound manifold may hold points of several child pairs; each point finds its own pair.
void ContactTracker::ScanCompound(const btPersistentManifold& manifold, int count) {
    const btCollisionObject* o0 = manifold.getBody0();
    const btCollisionObject* o1 = manifold.getBody1();
    const size_t firstPair = current_.pairs.size();
    for (int i = 0; i < count; ++i) {
        const btManifoldPoint& pt = manifold.getContactPoint(i);
        Collider* c0 = ColliderOf(o0, pt.m_index0);
        Collider* c1 = ColliderOf(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1)
            continue;
        const bool trigger = c0->IsTrigger() || c1->IsTrigger();
        if (!trigger && pt.getDistance() > kTouchDistance)
            continue;
        const bool flip = c0->Id() > c1->Id();
        Collider& a = flip ? *c1 : *c0;
        Collider& b = flip ? *c0 : *c1;
        const uint64_t key = PairKey(a.Id(), b.Id());
        Pair* pair = nullptr;
        for (size_t k = firstPair; k < current_.pairs.size(); ++k) {
            if (current_.pairs[k].key == key)
                pair = &current_.pairs[k];
        }
        if (!pair && !(pair = AddPair(a, b, trigger)))
            return;
        if (trigger || pair->pointCount >= kPointsPerPair)
            continue;
        // A pair's points stay together: when another pair's points came in between, its own move to the
        // end first.
        if (pair->firstPoint + pair->pointCount != current_.pointsUsed) {
            const uint32_t start = current_.pointsUsed;
            if (start + pair->pointCount + 1 > current_.points.size()) {
                ReportFull();
                continue;
            }
            std::copy_n(current_.points.begin() + pair->firstPoint, pair->pointCount,
                        current_.points.begin() + start);
            current_.pointsUsed += pair->pointCount;
            pair->firstPoint = start;
        }
        if (ContactPoint* out = NextPoint()) {
            WritePoint(*out, pt, flip);
            ++pair->pointCount;
        }
    }
}

void ContactTracker::SortOrder() {
    const std::vector<Pair>& pairs = current_.pairs;
    scannedKeys_.clear();
    for (const Pair& p : pairs)
        scannedKeys_.push_back(p.key);
    if (scannedKeys_ == lastScannedKeys_)
        return;
    sortedOrder_.clear();
    for (uint32_t i = 0; i < pairs.size(); ++i)
        sortedOrder_.push_back(i);
    // Keys alone decide the order, so the sort lays out ties (one collider pair in several manifolds)
    // exactly as sorting the pairs themselves would, and merged points keep their order.
    std::sort(sortedOrder_.begin(), sortedOrder_.end(),
              [&pairs](uint32_t x, uint32_t y) { return pairs[x].key < pairs[y].key; });
    std::swap(scannedKeys_, lastScannedKeys_);
}

void ContactTracker::SortAndMerge() {
    SortOrder();
    const std::vector<Pair>& pairs = current_.pairs;
    merged_.clear();
    // Several manifolds can meet the same collider pair (compound against compound): merge them.
    for (const uint32_t r : sortedOrder_) {
        const Pair& from = pairs[r];
        if (from.dead)
            continue;
        if (!merged_.empty() && merged_.back().key == from.key) {
            Pair& into = merged_.back();
            const uint32_t total = std::min(into.pointCount + from.pointCount, kMaxPointsPerPair);
            const uint32_t start = current_.pointsUsed;
            if (start + total > current_.points.size()) {
                ReportFull();
                continue;  // the pair keeps the points of its first manifold
            }
            auto points = current_.points.begin();
            std::copy_n(points + into.firstPoint, into.pointCount, points + start);
            std::copy_n(points + from.firstPoint, total - into.pointCount, points + start + into.pointCount);
            current_.pointsUsed += total;
            into.firstPoint = start;
            into.pointCount = total;
            continue;
        }
        merged_.push_back(from);
    }
    std::swap(current_.pairs, merged_);
}

bool ContactTracker::WantsStay(const Pair& pair) const {
    const uint8_t hook = pair.trigger ? kHookTriggerStay : kHookContactStay;
    return ((AudienceHooks(*pair.a) | AudienceHooks(*pair.b)) & hook) != 0;
}

void ContactTracker::Queue(Kind kind, bool fromPrevious, uint32_t index) {
    if (pending_.size() == pending_.capacity()) {
        ReportFull();
        return;
    }
    pending_.push_back({kind, fromPrevious, index});
}

// Merge-walk the sorted tables: only now = begin, both = stay, only before = end.
void ContactTracker::Compare() {
    pending_.clear();
    std::vector<Pair>& before = previous_.pairs;
    std::vector<Pair>& now = current_.pairs;
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (i < before.size() && before[i].dead) {
            ++i;
            continue;
        }
        if (j < now.size() && (i == before.size() || now[j].key < before[i].key)) {
            Queue(Kind::Begin, false, uint32_t(j++));
        } else if (j == now.size() || before[i].key < now[j].key) {
            if (before[i].delivered)
                Queue(Kind::End, true, uint32_t(i));
            ++i;
        } else {
            // A pair that changed between solid and trigger (a flag flipped) starts over.
            if (before[i].trigger != now[j].trigger) {
                if (before[i].delivered)
                    Queue(Kind::End, true, uint32_t(i));
                Queue(Kind::Begin, false, uint32_t(j));
            } else if (!before[i].delivered) {
                Queue(Kind::Begin, false, uint32_t(j));
            } else {
                now[j].delivered = true;
                // Nobody on either side listens to stays: no report is built at all.
                if (WantsStay(now[j]))
                    Queue(Kind::Stay, false, uint32_t(j));
            }
            ++i;
            ++j;
        }
    }
}

void ContactTracker::Drain() {
    // Reports queued by the callbacks themselves (ends of colliders leaving) join the end of the list.
    for (size_t k = 0; k < pending_.size(); ++k) {
        const Pending e = pending_[k];
        Table& table = e.fromPrevious ? previous_ : current_;
        Pair& p = table.pairs[e.index];
        if (e.kind != Kind::End && p.dead)
            continue;  // a collider left the simulation earlier in this pass
        if (e.kind == Kind::Begin)
            p.delivered = true;
        Deliver(e.kind, p, table, e.kind == Kind::End);
    }
    pending_.clear();
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher) {
    Scan(dispatcher);
    SortAndMerge();
    Compare();
    delivering_ = true;
    passOnCurrent_ = true;
    Drain();
    passOnCurrent_ = false;
    delivering_ = false;
    std::swap(previous_, current_);
}

void ContactTracker::Deliver(Kind kind, Pair& pair, const Table& table, bool checkHandles) {
    const auto alive = [&pair] {
        return HandleTable::Lookup(pair.handleA) && HandleTable::Lookup(pair.handleB);
    };
    // Ends may come from the last step's table, whose colliders could have gone since.
    if (checkHandles && !alive())
        return;
    Collider& a = *pair.a;
    Collider& b = *pair.b;
    if (pair.trigger) {
        const auto which = kind == Kind::Begin  ? TriggerReport::Begin
                           : kind == Kind::Stay ? TriggerReport::Stay
                                                : TriggerReport::End;
        SendTrigger(which, a, b);
        if (checkHandles && !alive())
            return;
        SendTrigger(which, b, a);
        return;
    }
    const auto which = kind == Kind::Begin  ? SolidReport::Begin
                       : kind == Kind::Stay ? SolidReport::Stay
                                            : SolidReport::End;
    const std::span<const ContactPoint> points(table.points.data() + pair.firstPoint, pair.pointCount);
    Contact seenFromA;
    seenFromA.thisCollider = &a;
    seenFromA.otherCollider = &b;
    seenFromA.otherBody = b.AttachedBody();
    seenFromA.otherObject = &b.GetObject();
    seenFromA.points = ContactPoints(points, 1.0f);
    seenFromA.relativeVelocity = pair.relativeVelocity;
    SendSolid(which, a, seenFromA);
    if (kind != Kind::End && pair.dead)
        return;
    if (checkHandles && !alive())
        return;
    // The second side reads the same points with the normals turned round.
    Contact seenFromB;
    seenFromB.thisCollider = &b;
    seenFromB.otherCollider = &a;
    seenFromB.otherBody = a.AttachedBody();
    seenFromB.otherObject = &a.GetObject();
    seenFromB.points = ContactPoints(points, -1.0f);
    seenFromB.relativeVelocity = -pair.relativeVelocity;
    SendSolid(which, b, seenFromB);
}

void ContactTracker::Forget(const Collider& collider) {
    const bool nested = delivering_;
    // During a step's pass the live pairs are this step's; between steps, the last step's.
    const bool fromPrevious = !(nested && passOnCurrent_);
    Table& table = fromPrevious ? previous_ : current_;
    if (!nested)
        pending_.clear();
    const uint32_t id = collider.Id();
    for (size_t i = 0; i < table.pairs.size(); ++i) {
        Pair& p = table.pairs[i];
        if (p.dead || (uint32_t(p.key >> 32) != id && uint32_t(p.key) != id))
            continue;
        p.dead = true;
        if (p.delivered)
            Queue(Kind::End, fromPrevious, uint32_t(i));
    }
    if (nested)
        return;
    // A pass of its own, so that what its callbacks change waits for the end of it too.
    delivering_ = true;
    Drain();
    delivering_ = false;
}

void ContactTracker::Drop(const Collider& collider) {
    const uint32_t id = collider.Id();
    for (Table* t : {&previous_, &current_}) {
        for (Pair& p : t->pairs) {
            if (uint32_t(p.key >> 32) == id || uint32_t(p.key) == id)
                p.dead = true;
        }
    }
}

size_t ContactTracker::TouchingPairCount() const {
    size_t n = 0;
    for (const Pair& p : previous_.pairs)
        n += !p.dead;
    return n;
}

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    const uint64_t key = a.Id() < b.Id() ? PairKey(a.Id(), b.Id()) : PairKey(b.Id(), a.Id());
    for (const Pair& p : previous_.pairs) {
        if (p.key == key && !p.dead)
            return true;
    }
    return false;
}

}  // namespace ty
