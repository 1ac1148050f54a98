// CapsuleMover: moves its object as an upright capsule (its origin at the feet) without a physics body,
// feeling the world with ray casts: sideways motion stops short of what it meets at the feet (above
// `stepOffset`), the middle or the head, and slides along it; downward motion lands on the ground below,
// upward motion stops under a ceiling. Characters walk with it; it tells who it walked into. Its own
// colliders, if it has any, belong on a layer outside `solidLayers`.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/math/Math.h"

namespace ty {
class Collider;
class RigidBody;
}  // namespace ty

class CapsuleMover : public ty::Component {
  public:
    // What the capsule ran into while moving.
    struct Hit {
        ty::Collider* collider = nullptr;
        ty::RigidBody* body = nullptr;  // null for a static collider
        ty::Vec3 point{0.0f};
        ty::Vec3 normal{0.0f};
        ty::Vec3 moveDirection{0.0f};  // the unit direction of the motion that met it
    };

    float radius = 0.4f;
    float height = 1.8f;
    float stepOffset = 0.3f;  // lower than this at the feet is stepped over, not a wall
    float skin = 0.02f;       // the gap kept to what it meets
    uint32_t solidLayers = ty::Layers::kAll;

    ty::Event<const Hit&> onHit;

    CapsuleMover() = default;
    // A copy takes the shape, not the listeners of the original.
    CapsuleMover(const CapsuleMover& other);
    CapsuleMover& operator=(const CapsuleMover&) = delete;

    // Moves by `motion` this call; the motion actually made.
    ty::Vec3 Move(const ty::Vec3& motion);
    // Standing on ground after the last move (ground within `skin` under the feet).
    bool Grounded() const { return grounded_; }
    // The ground under the feet within `distance`, as a height; whether there was any.
    bool GroundBelow(float distance, float& groundHeight) const;

  private:
    ty::Vec3 MoveSideways(ty::Vec3 from, ty::Vec3 motion);
    ty::Vec3 MoveUpOrDown(ty::Vec3 from, float dy);
    void Report(const ty::Vec3& point, const ty::Vec3& normal, ty::Collider* collider, ty::RigidBody* body,
                const ty::Vec3& direction);

    bool grounded_ = false;
};
