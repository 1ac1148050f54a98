// WindStreaks: the look of moving air — every child of the object rides along the object's local +y at
// `speed` metres per second of game time and starts again at the bottom once it has gone `length`, so a
// few thin streaks read as a steady wind. Each child keeps its own x and z and its place in the cycle.
// No effect on physics. Copied by Clone with its settings.
#pragma once

#include "engine/core/Component.h"

namespace content {

class WindStreaks : public ty::Component {
  public:
    float speed = 3.0f;
    float length = 3.0f;

    void OnFrame() override;
};

}  // namespace content
