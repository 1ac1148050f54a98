// SpinningPart: turns its object about one of its own axes at a steady rate of game time — the look of a
// part that never stops moving (a saw blade), with no effect on physics: the colliders of the hazard stay
// where they are. Copied by Clone with its settings.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace content {

class SpinningPart : public ty::Component {
  public:
    SpinningPart() = default;
    SpinningPart(const ty::Vec3& localAxis, float degreesPerSecond)
        : localAxis(localAxis), degreesPerSecond(degreesPerSecond) {}

    ty::Vec3 localAxis{1.0f, 0.0f, 0.0f};
    float degreesPerSecond = 360.0f;

    void OnFrame() override;
};

}  // namespace content
