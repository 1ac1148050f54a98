// MachineStroke: moves a part of a production machine along one of its parent's axes while the machine
// works — a press plate going down and up (Swing), or a crate riding a belt to its end and starting again
// at the beginning (Run). Only the look moves: machines have no colliders.
//
// Configuration: the direction and length of the travel, the strokes per second and where in its stroke the
// part starts (0–1), so several parts on one belt keep their spacing. The rest position is the place the
// part stands at when it wakes.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace content {

class MachineStroke : public ty::Component {
  public:
    enum class Kind { Swing, Run };

    MachineStroke() = default;
    MachineStroke(Kind kind, const ty::Vec3& travel, float strokesPerSecond, float phase = 0.0f)
        : kind(kind), travel(travel), strokesPerSecond(strokesPerSecond), phase(phase) {}

    Kind kind = Kind::Swing;
    ty::Vec3 travel{0.0f, -0.3f, 0.0f};
    float strokesPerSecond = 1.0f;
    float phase = 0.0f;

    // Where along its travel (0 = rest, 1 = the far end) the part stands at `progress` strokes.
    static float Reach(Kind kind, float progress);

    void OnWake() override;
    void OnFrame() override;

  private:
    ty::Vec3 rest_{0.0f};
    float progress_ = 0.0f;
};

}  // namespace content
