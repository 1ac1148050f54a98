// Contact: what a solid contact reports to the components of each collider's object (and of its body's
// object): the other collider with its body and object, the contact points, and the relative velocity.
//
// Normals point from the other collider towards this one, so pushing this body along a normal moves it
// away from the other. The points stay valid only during the call.
#pragma once

#include <span>

#include "engine/math/Math.h"

namespace ty {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec3 point{0.0f};               // world position, midway between the two surfaces
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the other collider towards this one
    float separation = 0.0f;        // negative while the shapes overlap
};

struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    RigidBody* otherBody = nullptr;  // null for a static collider
    SceneObject* otherObject = nullptr;
    std::span<const ContactPoint> points;
    // This body's velocity minus the other's, as they were before the step that reported the contact.
    Vec3 relativeVelocity{0.0f};

    int PointCount() const { return int(points.size()); }
    const ContactPoint& Point(int i) const { return points[size_t(i)]; }
};

}  // namespace ty
