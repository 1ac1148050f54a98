/*
 * Turns the joystick's pull and jump requests into changes of a rigid body's velocity. A jump
 * asked for in a frame is only remembered as a flag; the next physics step tests the ground afresh
 * and then uses it.
 */
#include "game/LevelKit/RigidbodyCharacter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/LevelKit/FloatingJoystick.h"
#include "game/LevelKit/LevelKitRules.h"

void RigidbodyCharacter::OnWake() {
    body_ = GetObject().Get<ty::RigidBody>();
    if (!body_)
        ty::Log::Warning("RigidbodyCharacter on \"{}\" has no RigidBody; it stands still",
                         GetObject().Name());
}

void RigidbodyCharacter::OnFrame() {
    if (ty::Input::KeyPressed(kJumpKey))
        Jump();
}

void RigidbodyCharacter::OnPhysicsStep() {
    if (!body_ || body_->IsKinematic())
        return;
    grounded_ = ty::Physics::CheckSphere(GetTransform().Position(), groundDistance, groundLayer, false);
    const bool playing = LevelKit::LevelBeingPlayed();
    const ty::Vec2 pull = playing && joystick ? joystick->Direction() : ty::Vec2(0.0f);
    const ty::Vec3 v = body_->Velocity();
    // Writing v.y back keeps falls and jumps going, while sideways velocity from other sources is
    // overwritten each step.
    body_->SetVelocity({pull.x * speed, v.y, pull.y * speed});
    if (jumpAsked_ && grounded_ && playing) {
        // Comes from v² = 2gh: a height of 2 under gravity -10 gives sqrt(40), about 6.3 upwards.
        const float lift = std::sqrt(jumpHeight * -2.0f * ty::Physics::Gravity().y);
        // A negative product under the root, as with upward gravity, gives NaN, which must not
        // reach the body.
        if (std::isfinite(lift))
            body_->Push({0.0f, lift, 0.0f}, ty::ForceKind::VelocityChange);
    }
    // Cleared even when no jump happened, so a request made in the air does not fire on landing.
    jumpAsked_ = false;
}
