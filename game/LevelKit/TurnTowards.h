// TurnTowards: the level kit's turning of a figure about the vertical to face a direction on the ground,
// eased by a share of the remaining turn (1 or more: all of it).
#pragma once

#include "engine/math/Math.h"

namespace LevelKit {

ty::Quat TurnTowards(const ty::Quat& current, const ty::Vec3& direction, float share);

}  // namespace LevelKit
