#include "content/MachineStroke.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace content {

float MachineStroke::Reach(Kind kind, float progress) {
    const float within = progress - std::floor(progress);
    if (kind == Kind::Run)
        return within;
    // Down and back up once per stroke, easing at both ends as a crank would.
    return 0.5f - 0.5f * std::cos(within * 2.0f * glm::pi<float>());
}

void MachineStroke::OnWake() {
    rest_ = GetTransform().LocalPosition();
    progress_ = phase;
}

void MachineStroke::OnFrame() {
    progress_ += strokesPerSecond * ty::Time::Delta();
    progress_ -= std::floor(progress_);  // kept small, so a long session never loses precision
    GetTransform().SetLocalPosition(rest_ + travel * Reach(kind, progress_));
}

}  // namespace content
