// ContactTracker: turns Bullet's contact manifolds into begin / stay / end reports per collider pair.
//
// After each step it reads the touching collider pairs (solid: a point within kTouchDistance; trigger: a
// point and overlapping bounds), compares them with the previous step's by pair key, and delivers the
// changes to the components of each collider's object and, when different, of its body's object. Tables
// are reserved up front and reused, so a steady step does not allocate. Engine-internal.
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

class ContactTracker {
  public:
    // Points farther apart than this are a lingering record, not a touch.
    static constexpr float kTouchDistance = 0.01f;

    ContactTracker();
    void Update(btCollisionDispatcher& dispatcher);
    // The collider leaves the simulation: every pair it touches ends now (both sides are told).
    void Forget(const Collider& collider);
    size_t TouchingPairCount() const;
    bool Touching(const Collider& a, const Collider& b) const;

    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

  private:
    enum class Kind : uint8_t { Begin, Stay, End };
    struct Pair {
        uint64_t key = 0;
        Handle a, b;  // a has the lower collider id; points are seen from a
        uint32_t firstPoint = 0;
        uint32_t pointCount = 0;
        Vec3 relativeVelocity{0.0f};  // a's minus b's
        bool trigger = false;
        bool delivered = false;  // its begin reached both sides
        bool dead = false;       // ended early (a collider left the simulation)
    };
    struct Pending {
        Kind kind;
        bool fromPrevious;
        uint32_t index;
    };

    void Scan(btCollisionDispatcher& dispatcher);
    void ScanSimple(const btPersistentManifold& manifold, int count);
    void SortAndMerge();
    void Deliver(Kind kind, Pair& pair, const std::vector<ContactPoint>& points);
    void DeliverSolid(Kind kind, Collider& self, Collider& other, std::span<const ContactPoint> points,
                      const Vec3& relativeVelocity);
    void DeliverTrigger(Kind kind, Collider& self, Collider& other);

    std::vector<Pair> previous_, current_;
    std::vector<ContactPoint> previousPoints_, currentPoints_;
    std::vector<Pending> pending_;
    std::vector<ContactPoint> flipped_;
    bool delivering_ = false;
};

}  // namespace ty
