// Saw: a spinning blade that shoves the figure along the blade's edge on every step of a contact, while
// damage, coins and sound come only through the base hit rule (once per cool-down).
//
// Configuration: `sphere`, the transform at the blade's centre (the template's root when left empty),
// and the base's `hitForce` for the strength of the shove. The blade's collider sits on the hazard's own
// object, so its contacts reach this component directly.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/Course/Obstacle.h"

namespace KestroGames::Tumbleyard {

class Saw : public Obstacle {
  public:
    ty::Ref<ty::Transform> sphere;

    void RagdollCollision(const ty::Contact& collision) override;

    // The direction of the shove for a contact at `point` on a blade centred at `centre` (before the
    // lift and the forward part are added): along the edge, or sideways when the point lies straight above
    // the centre, where the edge tangent would be undefined.
    static ty::Vec3 EdgeDirection(const ty::Vec3& point, const ty::Vec3& centre);
    // The whole shove for one step of a contact, before scaling by hitForce.
    static ty::Vec3 PushDirection(const ty::Vec3& point, const ty::Vec3& centre);
};

}  // namespace KestroGames::Tumbleyard
