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

// The first side's report of a pair: a's colliders against b's, the points as stored.
[[gnu::always_inline]] inline Contact SeenFromA(Collider& a, Collider& b, std::span<const ContactPoint> run,
                                                const Vec3& relativeVelocity) {
    Contact contact;
    contact.thisCollider = &a;
    contact.otherCollider = &b;
    contact.otherBody = b.AttachedBody();
    contact.otherObject = &b.GetObject();
    contact.points = ContactPoints(run, 1.0f);
    contact.relativeVelocity = relativeVelocity;
    return contact;
}

// The second side of a pair reads the same report turned round: the colliders swapped, the normals and the
// relative velocity reversed.
[[gnu::always_inline]] inline void TurnRound(Contact& contact, Collider& a, Collider& b,
                                             std::span<const ContactPoint> run,
                                             const Vec3& relativeVelocity) {
    contact.thisCollider = &b;
    contact.otherCollider = &a;
    contact.otherBody = a.AttachedBody();
    contact.otherObject = &a.GetObject();
    contact.points = ContactPoints(run, -1.0f);
    contact.relativeVelocity = -relativeVelocity;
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
    resting_.reserve(pairCapacity);
    restingNext_.reserve(pairCapacity);
    // Per pair: an end from the last step, a begin now, and an end queued by a collider leaving; a resting
    // pair beside them.
    pending_.reserve(size_t(pairCapacity) * 4);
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
    uint32_t confirmed = 0;
    restingData_ = resting_.data();
    restingCount_ = uint32_t(resting_.size());
    btPersistentManifold* const* list = dispatcher.getInternalManifoldPointer();
    ManifoldMemo* memos = memos_.data();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = list[m];
        ManifoldMemo& memo = memos[m];
        if (memo.resting != kNone) {
            if (StillResting(*manifold, memo)) {
                ++confirmed;
                continue;
            }
            LeaveResting(memo);
        }
        const int count = manifold->getNumContacts();
        if (count == 0) {
            memo.valid = false;
            continue;
        }
        if (!manifold->getBody0()->getCollisionShape()->isCompound() &&
            !manifold->getBody1()->getCollisionShape()->isCompound()) {
            ScanSimple(*manifold, count, memo, uint32_t(m));
        } else {
            memo.valid = false;
            ScanCompound(*manifold, count);
        }
    }
    if (confirmed + restingLeft_ != resting_.size())
        LeaveUnconfirmed();
    // Triggers touch while their bounds still overlap (their manifold points linger after leaving).
    for (Pair& p : current_.pairs) {
        if (p.trigger && !BoundsOverlap(*p.a, *p.b))
            p.dead = true;
    }
}

// Every resting entry is confirmed by its manifold's scan or marked left when the manifold goes; one that
// neither happened to is not trusted and leaves.
void ContactTracker::LeaveUnconfirmed() {
    for (uint32_t r = 0; r < resting_.size(); ++r) {
        if (!resting_[r].left && resting_[r].seen != step_)
            MarkLeft(r);
    }
}

// Bullet refreshes a manifold only in a step where one of its objects is awake, and it tells the dispatcher
// when a manifold goes (ManifoldRemoved), so a resting pair whose objects both still sleep holds what it
// read: one look at each object's sleep confirms it. Inlined: asked for every resting pair every step.
[[gnu::always_inline]] inline bool ContactTracker::StillResting(const btPersistentManifold& manifold,
                                                                const ManifoldMemo& memo) {
    if (memo.resting >= restingCount_)
        return false;
    RestingPair& r = restingData_[memo.resting];
    // Asleep and nothing else: a body dropped from the simulation or woken is read afresh.
    if (r.manifold != &manifold || r.left || r.pair.dead ||
        memo.object0->getActivationState() != ISLAND_SLEEPING ||
        memo.object1->getActivationState() != ISLAND_SLEEPING)
        return false;
    r.seen = step_;
    return true;
}

// The manifold is read afresh from now on; its resting entry is not confirmed this step and leaves.
void ContactTracker::LeaveResting(ManifoldMemo& memo) {
    if (memo.resting < resting_.size())
        MarkLeft(memo.resting);
    memo.resting = kNone;
    memo.valid = false;
}

void ContactTracker::MarkLeft(uint32_t resting) {
    RestingPair& r = resting_[resting];
    restingChanged_ = true;
    if (r.left)
        return;
    r.left = true;
    ++restingLeft_;
}

void ContactTracker::ManifoldAdded(uint32_t index) {
    if (memos_.size() <= index)
        memos_.resize(size_t(index) + 1);
    else
        memos_[index] = ManifoldMemo{};
}

void ContactTracker::ManifoldRemoved(uint32_t index, uint32_t last) {
    if (index >= memos_.size())
        return;
    if (memos_[index].resting < resting_.size())
        MarkLeft(memos_[index].resting);
    if (last != index) {
        ManifoldMemo& moved = memos_[index];
        moved = last < memos_.size() ? memos_[last] : ManifoldMemo{};
        if (moved.resting < resting_.size())
            resting_[moved.resting].pair.memo = index;
    }
    if (last < memos_.size()) {
        if (last + 1 == memos_.size())
            memos_.pop_back();
        else
            memos_[last] = ManifoldMemo{};
    }
}

// The common case: one collider on each side, so the whole manifold is one pair.
void ContactTracker::ScanSimple(const btPersistentManifold& manifold, int count, ManifoldMemo& memo,
                                uint32_t index) {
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
            true,
            kNone};
    if (!touching)
        return;
    Pair* p = AddPair(a, b, false);
    p->firstPoint = first;
    p->pointCount = current_.pointsUsed - first;
    p->memo = index;
    p->settled = unchanged && p->pointCount <= kRestingPoints;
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

[[gnu::always_inline]] inline bool ContactTracker::WantsStay(const Pair& pair) const {
    const uint8_t hook = pair.trigger ? kHookTriggerStay : kHookContactStay;
    return ((AudienceHooks(*pair.a) | AudienceHooks(*pair.b)) & hook) != 0;
}

[[gnu::always_inline]] inline bool ContactTracker::RestingWantsStay(Pair& pair) const {
    if (!pair.heard)
        pair.heard = WantsStay(pair);
    return pair.heard;
}

// Inlined: called for every pair every step.
[[gnu::always_inline]] inline void ContactTracker::Queue(Kind kind, Source source, uint32_t index) {
    if (pending_.size() == pending_.capacity()) {
        ReportFull();
        return;
    }
    pending_.push_back({kind, source, index});
}

// Merge-walk the sorted tables: only now = begin, both = stay, only before = end. The resting list holds
// pairs of both steps while their objects sleep (Drain delivers their stays straight from it), and of the
// last step alone once they left it.
void ContactTracker::Compare() {
    pending_.clear();
    std::vector<Pair>& before = previous_.pairs;
    std::vector<Pair>& now = current_.pairs;
    size_t i = 0, j = 0, r = 0;
    const size_t nb = before.size(), nn = now.size(), nr = resting_.size();
    while (true) {
        while (i < nb && before[i].dead)
            ++i;
        // A run of resting pairs that neither table holds: most of a settled pile, passed over in one tight
        // loop; those that left this step end.
        const uint64_t limit =
            std::min(i < nb ? before[i].key : ~uint64_t(0), j < nn ? now[j].key : ~uint64_t(0));
        for (; r < nr && resting_[r].pair.key < limit; ++r) {
            const RestingPair& rest = resting_[r];
            if (rest.left && !rest.pair.dead)
                Queue(Kind::End, Source::Resting, uint32_t(r));
        }
        const bool haveB = i < nb, haveN = j < nn, haveR = r < nr;
        if (!haveB && !haveN && !haveR)
            break;
        uint64_t key = ~uint64_t(0);
        if (haveB)
            key = before[i].key;
        if (haveN && now[j].key < key)
            key = now[j].key;
        if (haveR && resting_[r].pair.key < key)
            key = resting_[r].pair.key;
        const bool inB = haveB && before[i].key == key;
        const bool inN = haveN && now[j].key == key;
        const bool inR = haveR && resting_[r].pair.key == key;
        if (inR) {
            if (resting_[r].pair.dead) {
                ++r;
                continue;
            }
            // The pair is read afresh this step: its resting entry is only the record it had before.
            MarkLeft(uint32_t(r));
            if (inB) {
                ++r;  // cannot happen: the two lists never share a pair; the table's entry is the one read
                continue;
            }
        }
        // One record from before (the table's or a resting one that leaves) and one from now, each optional.
        const Source from = inB ? Source::Previous : Source::Resting;
        Pair* was = inB ? &before[i] : inR ? &resting_[r].pair : nullptr;
        const uint32_t wasIndex = uint32_t(inB ? i : r);
        if (inB)
            ++i;
        else if (inR)
            ++r;
        if (!inN) {
            if (was->delivered)
                Queue(Kind::End, from, wasIndex);
            continue;
        }
        const uint32_t k = uint32_t(j++);
        if (!was) {
            Queue(Kind::Begin, Source::Current, k);
        } else if (was->trigger != now[k].trigger) {
            // A pair that changed between solid and trigger (a flag flipped) starts over.
            if (was->delivered)
                Queue(Kind::End, from, wasIndex);
            Queue(Kind::Begin, Source::Current, k);
        } else if (!was->delivered) {
            Queue(Kind::Begin, Source::Current, k);
        } else {
            now[k].delivered = true;
            // Nobody on either side listens to stays: no report is built at all.
            if (WantsStay(now[k]))
                Queue(Kind::Stay, Source::Current, k);
        }
    }
}

// Most of a step's reports: a solid stay, its whole way to the components inlined here.
[[gnu::always_inline]] inline void ContactTracker::DeliverStay(Pair& pair, const ContactPoint* points) {
    Collider& a = *pair.a;
    Collider& b = *pair.b;
    const std::span<const ContactPoint> run(points + pair.firstPoint, pair.pointCount);
    Contact contact = SeenFromA(a, b, run, pair.relativeVelocity);
    SendStay(a, contact);
    if (pair.dead)
        return;
    TurnRound(contact, a, b, run, pair.relativeVelocity);
    SendStay(b, contact);
}

uint64_t ContactTracker::KeyOf(const Pending& e) const {
    if (e.source == Source::Resting)
        return resting_[e.index].pair.key;
    return (e.source == Source::Previous ? previous_ : current_).pairs[e.index].key;
}

// A resting pair's two reports, made once as it settles: the same content DeliverStay builds each step.
void ContactTracker::PrepareReports(RestingPair& e) {
    Collider& a = *e.pair.a;
    Collider& b = *e.pair.b;
    e.bodyA = a.AttachedBody();
    e.bodyB = b.AttachedBody();
    e.bodyObjectA = e.bodyA && &e.bodyA->GetObject() != &a.GetObject() ? &e.bodyA->GetObject() : nullptr;
    e.bodyObjectB = e.bodyB && &e.bodyB->GetObject() != &b.GetObject() ? &e.bodyB->GetObject() : nullptr;
    const std::span<const ContactPoint> run(e.points, e.pair.pointCount);
    e.fromA = SeenFromA(a, b, run, e.pair.relativeVelocity);
    e.fromB = e.fromA;
    TurnRound(e.fromB, a, b, run, e.pair.relativeVelocity);
}

// The reports read the entry's own points, which move with the entry.
void ContactTracker::PointReportsAtPoints(RestingPair& e) {
    const std::span<const ContactPoint> run(e.points, e.pair.pointCount);
    e.fromA.points = ContactPoints(run, 1.0f);
    e.fromB.points = ContactPoints(run, -1.0f);
}

// A resting pair's stay: its reports as made when it settled, with this step's velocities. Inlined: most of
// a settled pile's step.
[[gnu::always_inline]] inline void ContactTracker::DeliverRestingStay(RestingPair& e) {
    // Velocities before the step, as a pair read afresh carries them.
    const Vec3 va = e.bodyA ? e.bodyA->preStepVelocity_ : Vec3(0.0f);
    const Vec3 vb = e.bodyB ? e.bodyB->preStepVelocity_ : Vec3(0.0f);
    const Vec3 relative = va - vb;
    e.pair.relativeVelocity = relative;
    e.fromA.relativeVelocity = relative;
    e.fromB.relativeVelocity = -relative;
    SendStayTo(e.pair.a->GetObject(), e.bodyObjectA, e.fromA);
    if (e.pair.dead)
        return;
    SendStayTo(e.pair.b->GetObject(), e.bodyObjectB, e.fromB);
}

// The stays of the resting pairs below `key` (in key order, from entry `from` on); returns where it stopped.
uint32_t ContactTracker::DeliverRestingBelow(uint64_t key, uint32_t from) {
    const uint32_t n = uint32_t(resting_.size());
    RestingPair* entries = resting_.data();
    uint32_t r = from;
    for (; r < n && entries[r].pair.key < key; ++r) {
        RestingPair& e = entries[r];
        // A collider may have left earlier in this pass.
        if (e.left || e.pair.dead || !RestingWantsStay(e.pair))
            continue;
        DeliverRestingStay(e);
    }
    return r;
}

void ContactTracker::DeliverPending(const Pending& e) {
    Pair* p;
    const ContactPoint* points;
    if (e.source == Source::Resting) {
        RestingPair& r = resting_[e.index];
        p = &r.pair;
        points = r.points;
    } else {
        Table& table = e.source == Source::Previous ? previous_ : current_;
        p = &table.pairs[e.index];
        points = table.points.data();
    }
    if (e.kind != Kind::End && p->dead)
        return;  // a collider left the simulation earlier in this pass
    if (e.kind == Kind::Stay && !p->trigger) {
        DeliverStay(*p, points);
        return;
    }
    if (e.kind == Kind::Begin)
        p->delivered = true;
    Deliver(e.kind, *p, points, e.kind == Kind::End);
}

void ContactTracker::Drain(bool restingStays) {
    // A step's pass sends the resting pairs' stays in key order among its other reports. Reports queued by
    // the callbacks themselves (ends of colliders leaving) join the end of the list.
    const size_t queued = pending_.size();
    uint32_t r = 0;
    for (size_t k = 0; k < queued; ++k) {
        if (restingStays)
            r = DeliverRestingBelow(KeyOf(pending_[k]), r);
        DeliverPending(pending_[k]);
    }
    if (restingStays)
        DeliverRestingBelow(~uint64_t(0), r);
    for (size_t k = queued; k < pending_.size(); ++k)
        DeliverPending(pending_[k]);
    pending_.clear();
}

// Pairs found settled join the resting list once their begin has gone out; entries not kept this step
// leave it. Both lists are in key order, so the new list is one merge.
void ContactTracker::Settle() {
    bool joining = false;
    for (const Pair& p : current_.pairs) {
        if (p.settled && p.delivered && !p.dead) {
            joining = true;
            break;
        }
    }
    if (!joining && !restingChanged_)
        return;
    restingChanged_ = false;
    for (uint32_t r = 0; r < resting_.size(); ++r) {
        const RestingPair& e = resting_[r];
        if (e.pair.memo < memos_.size() && memos_[e.pair.memo].resting == r)
            memos_[e.pair.memo].resting = kNone;
    }
    restingNext_.clear();
    std::vector<Pair>& now = current_.pairs;
    size_t kept = 0, r = 0;
    const auto keepResting = [](const RestingPair& e) { return !e.left && !e.pair.dead; };
    for (size_t j = 0; j < now.size(); ++j) {
        Pair& p = now[j];
        const bool joins = p.settled && p.delivered && !p.dead && restingNext_.size() < pairCapacity_;
        if (!joins) {
            if (kept != j)
                now[kept] = p;
            ++kept;
            continue;
        }
        for (; r < resting_.size() && resting_[r].pair.key < p.key; ++r) {
            if (keepResting(resting_[r]))
                restingNext_.push_back(resting_[r]);
        }
        RestingPair& e = restingNext_.emplace_back();
        e.pair = p;
        e.pair.firstPoint = 0;
        e.manifold = memos_[p.memo].manifold;
        e.seen = step_;
        std::copy_n(current_.points.begin() + p.firstPoint, p.pointCount, e.points);
        PrepareReports(e);
    }
    now.resize(kept);
    for (; r < resting_.size(); ++r) {
        if (keepResting(resting_[r]))
            restingNext_.push_back(resting_[r]);
    }
    std::swap(resting_, restingNext_);
    restingLeft_ = 0;
    for (uint32_t k = 0; k < resting_.size(); ++k) {
        memos_[resting_[k].pair.memo].resting = k;
        PointReportsAtPoints(resting_[k]);
    }
}

bool ContactTracker::LiveResting(const RestingPair& r) const {
    // During a step's pass the resting pairs of this step are the ones it kept; between steps, all.
    return !r.pair.dead && (!(delivering_ && passOnCurrent_) || !r.left);
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher) {
    Scan(dispatcher);
    SortAndMerge();
    Compare();
    delivering_ = true;
    passOnCurrent_ = true;
    Drain(true);
    passOnCurrent_ = false;
    delivering_ = false;
    Settle();
    std::swap(previous_, current_);
    ++step_;
}

void ContactTracker::Deliver(Kind kind, Pair& pair, const ContactPoint* points, bool checkHandles) {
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
    const std::span<const ContactPoint> run(points + pair.firstPoint, pair.pointCount);
    // One report, seen from a first; turned round in place for b once a's components have read it.
    Contact contact = SeenFromA(a, b, run, pair.relativeVelocity);
    const auto which = kind == Kind::Begin  ? SolidReport::Begin
                       : kind == Kind::Stay ? SolidReport::Stay
                                            : SolidReport::End;
    SendSolid(which, a, contact);
    if (kind != Kind::End && pair.dead)
        return;
    if (checkHandles && !alive())
        return;
    TurnRound(contact, a, b, run, pair.relativeVelocity);
    SendSolid(which, b, contact);
}

void ContactTracker::Forget(const Collider& collider) {
    const bool nested = delivering_;
    // During a step's pass the live pairs are this step's; between steps, the last step's.
    const bool fromPrevious = !(nested && passOnCurrent_);
    Table& table = fromPrevious ? previous_ : current_;
    if (!nested)
        pending_.clear();
    const uint32_t id = collider.Id();
    const auto touches = [id](const Pair& p) { return uint32_t(p.key >> 32) == id || uint32_t(p.key) == id; };
    for (size_t i = 0; i < table.pairs.size(); ++i) {
        Pair& p = table.pairs[i];
        if (p.dead || !touches(p))
            continue;
        p.dead = true;
        if (p.delivered)
            Queue(Kind::End, fromPrevious ? Source::Previous : Source::Current, uint32_t(i));
    }
    for (size_t r = 0; r < resting_.size(); ++r) {
        RestingPair& e = resting_[r];
        if (!LiveResting(e) || !touches(e.pair))
            continue;
        e.pair.dead = true;
        restingChanged_ = true;
        Queue(Kind::End, Source::Resting, uint32_t(r));
    }
    if (nested)
        return;
    // A pass of its own, so that what its callbacks change waits for the end of it too.
    delivering_ = true;
    Drain(false);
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
    for (RestingPair& e : resting_) {
        if (uint32_t(e.pair.key >> 32) == id || uint32_t(e.pair.key) == id) {
            e.pair.dead = true;
            restingChanged_ = true;
        }
    }
}

size_t ContactTracker::TouchingPairCount() const {
    size_t n = 0;
    for (const Pair& p : previous_.pairs)
        n += !p.dead;
    for (const RestingPair& e : resting_)
        n += !e.pair.dead;
    return n;
}

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    const uint64_t key = a.Id() < b.Id() ? PairKey(a.Id(), b.Id()) : PairKey(b.Id(), a.Id());
    for (const Pair& p : previous_.pairs) {
        if (p.key == key && !p.dead)
            return true;
    }
    for (const RestingPair& e : resting_) {
        if (e.pair.key == key && !e.pair.dead)
            return true;
    }
    return false;
}

}  // namespace ty
