/*
 * Wraps each child's local height into one cycle every frame.
 */
#include "content/WindStreaks.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace content {

void WindStreaks::OnFrame() {
    // Written negated so NaN is rejected too; fmod by zero would give NaN positions.
    if (!(length > 0.0f))
        return;
    const float rise = speed * ty::Time::Delta();
    for (ty::Transform* streak : GetTransform().Children()) {
        ty::Vec3 p = streak->LocalPosition();
        p.y = std::fmod(p.y + rise, length);
        // fmod keeps the sign: with negative speed and length 3, -0.5 becomes 2.5.
        if (p.y < 0.0f)
            p.y += length;
        streak->SetLocalPosition(p);
    }
}

}  // namespace content
