// Saw: a spinning blade that shoves the figure along the blade's edge on every step of a contact, while
// damage, coins and sound come only through the base hit rule (once per cool-down).
//
// Configuration: `sphere`, the transform at the blade's centre (the template's root when left empty),
// whose local +x is the axis the blade spins about, and the base's `hitForce` for the strength of the
// shove. The blade's collider sits on the hazard's own object, so its contacts reach this component
// directly.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Course/Obstacle.h"

namespace KestroGames::Tumbleyard {

class Saw : public Obstacle {
  public:
    ty::Ref<ty::Transform> sphere;

    void RagdollCollision(const ty::Contact& collision) override;

    // The blade's spin axis in the world: the local +x of `sphere` (or of the hazard).
    ty::Vec3 SpinAxis() const;
    // The tangent of the blade's edge at `point` on a blade centred at `centre` turning about `spinAxis`:
    // d × spinAxis, with d the in-plane offset from the centre. A blade standing in the course plane
    // (spin axis ±x) gives a tangent in the plane; a point at the centre gives none.
    static ty::Vec3 EdgeDirection(const ty::Vec3& point, const ty::Vec3& centre, const ty::Vec3& spinAxis);
    // The whole shove for one step of a contact, before scaling by hitForce: the edge tangent plus a lift
    // and a nudge along the launch direction.
    static ty::Vec3 PushDirection(const ty::Vec3& point, const ty::Vec3& centre, const ty::Vec3& spinAxis);
};

}  // namespace KestroGames::Tumbleyard
