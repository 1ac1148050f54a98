// Character: a keyboard-driven character on a CapsuleMover — WASD or the arrow keys walk it at `speed`
// (turning it to face the walk), "Jump" (space) leaps `jumpHeight` from the ground, "Dash" (left shift)
// throws it `dashDistance` forward, gravity pulls it down and drag (a share of the sideways speed lost per
// second) brings a dash to rest. It reads the keys only while a level is played.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class CapsuleMover;

class Character : public ty::Component {
  public:
    static constexpr int kJumpKey = ' ';
    static constexpr int kDashKey = (1 << 30) | 225;  // left shift, as the platform's key codes name it

    float speed = 5.0f;
    float jumpHeight = 2.0f;
    float gravity = -9.81f;
    float groundDistance = 0.2f;
    float dashDistance = 5.0f;
    float drag = 5.0f;  // per second, on the dash's sideways speed

    bool IsGrounded() const { return grounded_; }
    ty::Vec3 Velocity() const { return velocity_; }

    void OnWake() override;
    void OnFrame() override;

  private:
    ty::Vec3 KeyWalk() const;

    CapsuleMover* mover_ = nullptr;
    ty::Vec3 velocity_{0.0f};  // the jump, the fall and the dash; the walk is added each frame
    bool grounded_ = false;
};
