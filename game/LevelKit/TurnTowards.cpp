#include "game/LevelKit/TurnTowards.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace LevelKit {

ty::Quat TurnTowards(const ty::Quat& current, const ty::Vec3& direction, float share) {
    const float flat = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (!(flat > 1e-6f))
        return current;
    // Forward is +z: a yaw of atan2(x, z) faces the direction.
    const float yaw = std::atan2(direction.x, direction.z);
    const ty::Quat facing = glm::angleAxis(yaw, ty::Vec3(0.0f, 1.0f, 0.0f));
    return glm::slerp(current, facing, std::clamp(share, 0.0f, 1.0f));
}

}  // namespace LevelKit
