// ContactTracker: turns Bullet's contact manifolds into begin / stay / end reports per collider pair.
//
// After each step it reads the touching collider pairs (solid: a point within kTouchDistance; trigger: a
// point and overlapping bounds), compares them with the previous step's by pair key, and delivers the
// changes to the components of each collider's object and, when different, of its body's object.
//
// Capacity is fixed when the world is made (kDefaultPairCapacity pairs, kPointsPerPair points each on
// average): past it the extra pairs of a step are left out and the log says so once. Pairs whose two
// objects slept through the step keep what they read in a resting list of their own: Bullet does not touch
// the manifold of two sleeping objects, so while both stay asleep (and Bullet keeps the manifold, which the
// dispatcher tells) a resting pair is confirmed by its objects' sleep alone and its stay delivered, in key
// order with the rest. A delivery pass never
// changes the tables under a callback: a collider that leaves during the pass has its pairs ended at the
// end of the same pass's list, and PhysicsWorld applies the leaving after the pass. Engine-internal.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Contact.h"

class btCollisionDispatcher;
class btCollisionObject;
class btPersistentManifold;

namespace ty {

class Collider;
class RigidBody;
class SceneObject;

class ContactTracker {
  public:
    // Points farther apart than this are a lingering record, not a touch.
    static constexpr float kTouchDistance = 0.01f;
    static constexpr uint32_t kDefaultPairCapacity = 4096;
    static constexpr uint32_t kPointsPerPair = 4;

    explicit ContactTracker(uint32_t pairCapacity = kDefaultPairCapacity);
    void Update(btCollisionDispatcher& dispatcher);
    // The collider leaves the simulation: every pair it touches ends (both sides are told), at once
    // between passes, or at the end of the running pass.
    void Forget(const Collider& collider);
    // The collider is being freed: its pairs end without a word.
    void Drop(const Collider& collider);
    // Bullet's dispatcher added a manifold at the end of its list, or took the one at `index` out and moved
    // its last one (at `last`) into the gap.
    void ManifoldAdded(uint32_t index);
    void ManifoldRemoved(uint32_t index, uint32_t last);
    // True while callbacks of a delivery pass run.
    bool Delivering() const { return delivering_; }
    uint32_t PairCapacity() const { return pairCapacity_; }
    size_t TouchingPairCount() const;
    bool Touching(const Collider& a, const Collider& b) const;

    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

  private:
    enum class Kind : uint8_t { Begin, Stay, End };
    enum class Source : uint8_t { Previous, Current, Resting };
    static constexpr uint32_t kNone = ~0u;
    static constexpr uint32_t kRestingPoints = 4;  // what one manifold holds
    struct Pair {
        uint64_t key = 0;
        // Live while the pair is in the current step's table (nothing is freed during a step); an end read
        // from the previous step's table checks the handles first.
        Collider* a = nullptr;  // the lower collider id; points are seen from a
        Collider* b = nullptr;
        Handle handleA, handleB;
        uint32_t firstPoint = 0;
        uint32_t pointCount = 0;
        uint32_t memo = kNone;        // the manifold index of a one-manifold solid pair
        Vec3 relativeVelocity{0.0f};  // a's minus b's
        bool trigger = false;
        bool delivered = false;  // its begin reached both sides
        bool dead = false;       // ended early (a collider left the simulation)
        bool settled = false;    // its manifold slept through this step and the last
        // A side was found listening to stays. Kept while the pair rests: an object's hooks only grow, and
        // a collider that changes body leaves the simulation first.
        bool heard = false;
    };
    struct Pending {
        Kind kind;
        Source source;
        uint32_t index;
    };
    // A settled pair, its points kept beside it while both its objects sleep.
    struct RestingPair {
        Pair pair;
        const btPersistentManifold* manifold = nullptr;
        // The colliders' bodies (null: static), for the velocities a stay carries. A collider that changes
        // body leaves Bullet's pairs first, and with them the resting list.
        const RigidBody* bodyA = nullptr;
        const RigidBody* bodyB = nullptr;
        // Each side's report, made when the pair settled (only the velocities change while it rests), and
        // the body's object of each side when that is not the collider's own.
        Contact fromA, fromB;
        SceneObject* bodyObjectA = nullptr;
        SceneObject* bodyObjectB = nullptr;
        uint32_t seen = 0;  // the step whose scan found both its objects still asleep
        bool left = false;  // not confirmed this step: read afresh, or ended, and out at the next settle
        ContactPoint points[kRestingPoints];
    };
    struct Table {
        std::vector<Pair> pairs;
        std::vector<ContactPoint> points;  // sized once; written by index
        uint32_t pointsUsed = 0;
    };

    // What the last scan read from the manifold at one place of the dispatcher's list; the memo moves with
    // its manifold when Bullet moves it. A manifold whose two objects slept through the step was not
    // refreshed by Bullet: its points are the ones read then.
    struct ManifoldMemo {
        const btPersistentManifold* manifold = nullptr;
        const btCollisionObject* object0 = nullptr;
        const btCollisionObject* object1 = nullptr;
        int count = 0;
        int lifeTime0 = 0;  // of its first point: Bullet counts it up whenever it refreshes the manifold
        float distance0 = 0.0f;
        uint32_t firstPoint = 0;  // in the table that scan wrote
        uint32_t pointCount = 0;
        bool asleep = false;  // neither object was active
        bool flip = false;
        bool touching = false;
        bool valid = false;        // a solid manifold of one collider pair, read by ScanSimple
        uint32_t resting = kNone;  // its pair's place in the resting list
    };

    void Scan(btCollisionDispatcher& dispatcher);
    bool StillResting(const btPersistentManifold& manifold, const ManifoldMemo& memo);
    void LeaveResting(ManifoldMemo& memo);
    void MarkLeft(uint32_t resting);
    void LeaveUnconfirmed();
    void ScanSimple(const btPersistentManifold& manifold, int count, ManifoldMemo& memo, uint32_t index);
    void ScanCompound(const btPersistentManifold& manifold, int count);
    Pair* AddPair(Collider& a, Collider& b, bool trigger);
    ContactPoint* NextPoint();
    static Vec3 PreStepVelocity(const Collider& collider);
    void SortAndMerge();
    void SortOrder();
    void Compare();
    void Queue(Kind kind, Source source, uint32_t index);
    void Drain(bool restingStays);
    void DeliverPending(const Pending& e);
    uint32_t DeliverRestingBelow(uint64_t key, uint32_t from);
    uint64_t KeyOf(const Pending& e) const;
    void Settle();
    bool WantsStay(const Pair& pair) const;
    bool RestingWantsStay(Pair& pair) const;
    void Deliver(Kind kind, Pair& pair, const ContactPoint* points, bool checkHandles);
    void DeliverStay(Pair& pair, const ContactPoint* points);
    void DeliverRestingStay(RestingPair& e);
    static void PrepareReports(RestingPair& e);
    static void PointReportsAtPoints(RestingPair& e);
    bool LiveResting(const RestingPair& r) const;
    void ReportFull();

    Table previous_, current_;
    // The merge reads the scanned pairs in key order. Bullet keeps its manifolds in the same order from
    // step to step, so when the scanned keys repeat the last step's, so does the order that sorts them.
    std::vector<uint64_t> scannedKeys_, lastScannedKeys_;
    std::vector<uint32_t> sortedOrder_;
    std::vector<Pair> merged_;
    std::vector<ManifoldMemo> memos_;  // by manifold index
    // Key order, disjoint from previous_.pairs between steps; rebuilt only when a pair joins or leaves.
    std::vector<RestingPair> resting_, restingNext_;
    uint32_t step_ = 1;
    uint32_t restingLeft_ = 0;            // entries marked left since the last settle
    RestingPair* restingData_ = nullptr;  // the resting list as the running scan reads it
    uint32_t restingCount_ = 0;
    bool restingChanged_ = false;
    std::vector<Pending> pending_;
    uint32_t pairCapacity_;
    bool delivering_ = false;
    bool passOnCurrent_ = false;  // the running pass reads current_ (a step) rather than previous_
    bool fullReported_ = false;
};

}  // namespace ty
