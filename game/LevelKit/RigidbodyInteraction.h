// RigidbodyInteraction: lets a walking character (its CapsuleMover) push the free physics bodies it walks
// into — the body takes the walk's sideways direction × `pushPower` as its velocity. Kinematic bodies, and
// bodies met while moving down more steeply than -0.3 (standing on them), are left alone.
#pragma once

#include "engine/core/Component.h"

class CapsuleMover;

class RigidbodyInteraction : public ty::Component {
  public:
    static constexpr float kSteepestDown = -0.3f;

    float pushPower = 1.0f;

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    CapsuleMover* mover_ = nullptr;
};
