// RigidbodyCharacter: a physics body walked by the floating joystick — each physics step its sideways
// velocity becomes the stick's pull × `speed` (right is +x, up is +z; the body keeps its fall), and Jump()
// (or the space key) from the ground adds the velocity change that lifts it `jumpHeight`. The ground is a
// sphere of `groundDistance` at its feet (its origin) touching `groundLayer`. It walks only while a level is
// played.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ty {
class RigidBody;
}
class FloatingJoystick;

class RigidbodyCharacter : public ty::Component {
  public:
    static constexpr int kJumpKey = ' ';

    ty::Ref<FloatingJoystick> joystick;
    float speed = 5.0f;
    float jumpHeight = 2.0f;
    float groundDistance = 0.2f;
    uint32_t groundLayer = 0;

    bool IsGrounded() const { return grounded_; }
    // Asks for a jump at the next physics step (taken only from the ground).
    void Jump() { jumpAsked_ = true; }

    void OnWake() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

  private:
    ty::RigidBody* body_ = nullptr;
    bool grounded_ = false;
    bool jumpAsked_ = false;
};
