// SlopeMovement: keeps its object on sloping ground: a ray down onto `groundLayer` finds the surface below
// and the object's height eases towards it at `slopeSpeed` (the share of the gap closed per second).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class SlopeMovement : public ty::Component {
  public:
    uint32_t groundLayer = 0;  // layer mask
    float slopeSpeed = 5.0f;
    float rayLift = 2.0f;
    float rayLength = 10.0f;

    void OnFrame() override;
};
