// CharacterMovement: a character walked by the floating joystick on a CapsuleMover — the stick's pull is the
// walk (right is +x, up is +z), the figure turns towards it at `turnSpeed`, gravity pulls it down, and the
// animator's "Speed" follows the walking speed. It walks only while a ray a little ahead finds ground and
// while a level is played, so it stops at an edge and when the level is over.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ty {
class AnimationController;
}
class CapsuleMover;
class FloatingJoystick;

class CharacterMovement : public ty::Component {
  public:
    ty::Ref<FloatingJoystick> joystick;
    ty::Ref<ty::AnimationController> animator;  // optional
    float speed = 5.0f;
    float turnSpeed = 10.0f;
    float gravity = -9.81f;
    uint32_t groundLayer = 0;  // mask the ray ahead looks for
    float lookAhead = 0.6f;    // how far ahead of the feet the ground ray starts
    float rayLift = 0.5f;
    float rayLength = 1.5f;

    // Whether the last frame's ray ahead found ground.
    bool GroundAhead() const { return groundAhead_; }
    float VerticalSpeed() const { return verticalSpeed_; }

    void OnWake() override;
    void OnFrame() override;

  private:
    CapsuleMover* mover_ = nullptr;
    float verticalSpeed_ = 0.0f;
    bool groundAhead_ = false;
};
