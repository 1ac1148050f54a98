// CracklingArc: the look of a live electric field — a LineRenderer between two local points whose inner
// points jump to a new zigzag every `interval` seconds of game time, from the arc's own seeded stream.
// The line keeps its point count, so a flicker allocates nothing. No effect on physics. Copied by Clone
// with its settings.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace content {

class CracklingArc : public ty::Component {
  public:
    ty::Vec3 from{0.0f};
    ty::Vec3 to{0.0f, 0.0f, 1.0f};
    int points = 9;
    float jitter = 0.12f;  // metres the inner points stray from the straight line, up and down
    float interval = 0.06f;
    uint64_t seed = 1;

    void OnWake() override;
    void OnFrame() override;

  private:
    void Zigzag();

    ty::Random random_;
    float sinceFlicker_ = 0.0f;
};

}  // namespace content
