/*
 * Moves only the object's height; when the ray finds no ground, the object stays where it is.
 */
#include "game/LevelKit/SlopeMovement.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

void SlopeMovement::OnFrame() {
    ty::Transform& t = GetTransform();
    const ty::Vec3 up(0.0f, 1.0f, 0.0f);
    ty::RayHit hit;
    // Starting rayLift above the origin lets the ray find ground the object has sunk into.
    if (!ty::Physics::RayCast(ty::Ray{t.Position() + up * rayLift, -up}, hit, rayLength, groundLayer, false))
        return;
    ty::Vec3 p = t.Position();
    // The cap at 1 stops a long frame overshooting: 5 × 0.3 s would be 1.5 times the gap.
    p.y += (hit.point.y - p.y) * std::min(1.0f, slopeSpeed * ty::Time::Delta());
    t.SetPosition(p);
}
