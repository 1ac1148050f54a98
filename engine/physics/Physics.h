// Physics: the static doorway to the current engine's PhysicsWorld — gravity, ray casts and sphere
// overlaps by layer mask.
//
// Queries see the poses of the last physics step, plus colliders added or changed since (they are applied
// first). Masks are layer bit masks (Layers::Mask). Without a PhysicsWorld in the engine, queries find
// nothing and say so once in the log.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace ty {

class Collider;
class RigidBody;

struct RayHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // the surface normal at the hit, facing the ray's origin
    float distance = 0.0f;
    Collider* collider = nullptr;
    RigidBody* body = nullptr;  // the collider's body, or null for a static collider
};

class Physics {
  public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    static Vec3 Gravity();
    static void SetGravity(const Vec3& gravity);
    // Bodies put back after their pose or velocity stopped being finite, since the world began.
    static uint64_t NonFiniteCount();

    // The nearest collider on `mask` along the ray within maxDistance (triggers only when asked).
    static bool RayCast(const Ray& ray, RayHit& hit, float maxDistance = kUnlimited,
                        uint32_t mask = Layers::kAll, bool hitTriggers = true);
    // Colliders on `mask` that overlap the sphere, each once; `results` is cleared first. Returns the count.
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                             uint32_t mask = Layers::kAll, bool hitTriggers = true);
    static bool CheckSphere(const Vec3& center, float radius, uint32_t mask = Layers::kAll,
                            bool hitTriggers = true);
};

}  // namespace ty
