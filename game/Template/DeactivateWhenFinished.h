// DeactivateWhenFinished: hides its object once the particle effect on it (world or interface) has
// finished, so a pooled effect that plays when activated plays again the next time its turn comes.
#pragma once

#include "engine/core/Component.h"

class DeactivateWhenFinished : public ty::Component {
  public:
    void OnFrame() override;
};
