/*
 * Resolves a requested motion in two passes, sideways and then vertical, each probing with ray
 * casts and returning a corrected position. Move writes the transform once, after both passes, and
 * hits met on the way are raised through onHit before that write. The vertical pass alone updates
 * grounded_, while GroundBelow looks for ground without moving anything.
 */
#include "game/LevelKit/CapsuleMover.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace {

const ty::Vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kTiny = 1e-6f;

bool Finite(const ty::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

CapsuleMover::CapsuleMover(const CapsuleMover& other)
    : ty::Component(other),
      radius(other.radius),
      height(other.height),
      stepOffset(other.stepOffset),
      skin(other.skin),
      solidLayers(other.solidLayers) {}

ty::Vec3 CapsuleMover::Move(const ty::Vec3& motion) {
    ty::Transform& t = GetTransform();
    const ty::Vec3 start = t.Position();
    // NaN or infinity would spread into the position for good. An ignored move also leaves
    // grounded_ as the last one set it.
    if (!Finite(motion)) {
        ty::Log::Warning("CapsuleMover on \"{}\": a move that is not a number is ignored",
                         GetObject().Name());
        return ty::Vec3(0.0f);
    }
    ty::Vec3 at = MoveSideways(start, {motion.x, 0.0f, motion.z});
    at = MoveUpOrDown(at, motion.y);
    t.SetPosition(at);
    return at - start;
}

ty::Vec3 CapsuleMover::MoveSideways(ty::Vec3 from, ty::Vec3 motion) {
    // Two tries: the move, then what is left of it along the wall it met.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const float length = glm::length(motion);
        if (length < kTiny)
            break;
        const ty::Vec3 direction = motion / length;
        float allowed = length;
        ty::RayHit nearest;
        bool blocked = false;
        // The defaults cast at 0.32, 0.9 and 1.4 above the feet. The maximum keeps a short
        // capsule's rays from dropping below the step height.
        const float top = std::max(height - radius, stepOffset + skin);
        for (float lift : {stepOffset + skin, std::max(height * 0.5f, stepOffset + skin), top}) {
            ty::RayHit hit;
            // The ray starts on the capsule's axis, so it must reach radius + skin beyond the
            // motion to see a wall the side would touch.
            if (!ty::Physics::RayCast(ty::Ray{from + kUp * lift, direction}, hit, length + radius + skin,
                                      solidLayers, false))
                continue;
            // With the defaults a hit at 0.6 leaves 0.6 - 0.4 - 0.02 = 0.18 of room. A wall
            // already closer than that gives 0, not a push back.
            const float room = std::max(0.0f, hit.distance - radius - skin);
            if (room < allowed) {
                allowed = room;
                nearest = hit;
                blocked = true;
            }
        }
        from += direction * allowed;
        if (!blocked)
            break;
        Report(nearest.point, nearest.normal, nearest.collider, nearest.body, direction);
        const ty::Vec3 wall(nearest.normal.x, 0.0f, nearest.normal.z);
        const float wallLength = glm::length(wall);
        // A normal pointing straight up or down has no sideways part to slide along, so the motion
        // ends here.
        if (wallLength < kTiny)
            break;
        const ty::Vec3 n = wall / wallLength;
        const ty::Vec3 rest = direction * (length - allowed);
        // Takes out the part that runs into the wall: a rest of (1, 0, 1) against n = (-1, 0, 0)
        // leaves (0, 0, 1).
        motion = rest - n * glm::dot(rest, n);
    }
    return from;
}

ty::Vec3 CapsuleMover::MoveUpOrDown(ty::Vec3 from, float dy) {
    grounded_ = false;
    // Half the height caps the start of the ray, so a large stepOffset cannot lift it past the
    // capsule's middle.
    const float lift = std::min(stepOffset + skin, height * 0.5f);
    if (dy <= 0.0f) {
        // Cast from above the feet, so ground the sideways move stepped onto is found too.
        ty::RayHit hit;
        if (ty::Physics::RayCast(ty::Ray{from + kUp * lift, -kUp}, hit, lift - dy + skin, solidLayers,
                                 false)) {
            const float groundY = hit.point.y;
            if (groundY >= from.y + dy - skin) {
                // Higher ground raises the feet onto it. Ground just under the target still counts
                // as standing: from 0 with dy -0.1 and ground at -0.11, the feet stop at -0.1.
                from.y = std::max(groundY, from.y + dy);
                grounded_ = true;
                // A move with dy 0 can ground the capsule but reports no hit.
                if (dy < 0.0f)
                    Report(hit.point, hit.normal, hit.collider, hit.body, -kUp);
                return from;
            }
        }
        from.y += dy;
        return from;
    }
    ty::RayHit hit;
    // Starts `skin` below the top, so a ceiling 0.1 above the head is hit at 0.12 and allows a
    // rise of 0.1.
    if (ty::Physics::RayCast(ty::Ray{from + kUp * (height - skin), kUp}, hit, dy + skin, solidLayers,
                             false)) {
        from.y += std::max(0.0f, hit.distance - skin);
        Report(hit.point, hit.normal, hit.collider, hit.body, kUp);
        return from;
    }
    from.y += dy;
    return from;
}

bool CapsuleMover::GroundBelow(float distance, float& groundHeight) const {
    const ty::Vec3 feet = GetTransform().Position();
    const float lift = std::min(stepOffset + skin, height * 0.5f);
    ty::RayHit hit;
    // Starting at `lift` also finds ground slightly above the feet. On a miss groundHeight is left
    // as it was.
    if (!ty::Physics::RayCast(ty::Ray{feet + kUp * lift, -kUp}, hit, lift + distance, solidLayers, false))
        return false;
    groundHeight = hit.point.y;
    return true;
}

void CapsuleMover::Report(const ty::Vec3& point, const ty::Vec3& normal, ty::Collider* collider,
                          ty::RigidBody* body, const ty::Vec3& direction) {
    onHit.Raise(Hit{collider, body, point, normal, direction});
}
