// RigidPose: a position and a rotation — where a body or bone stands — with composition and inverse.
//
// (a * b) is b expressed in a's frame taken to the world: a.position + a.rotation * b.position. Depends on
// Math only.
#pragma once

#include "engine/math/Math.h"

namespace ty {

struct RigidPose {
    Vec3 position{0.0f};
    Quat rotation = IdentityRotation();
};

inline RigidPose operator*(const RigidPose& a, const RigidPose& b) {
    return RigidPose{a.position + a.rotation * b.position, glm::normalize(a.rotation * b.rotation)};
}

inline RigidPose Inverse(const RigidPose& p) {
    const Quat inv = glm::inverse(p.rotation);
    return RigidPose{inv * -p.position, inv};
}

}  // namespace ty
