/*
 * Turns the joystick's pull into a walk, allows it only where there is ground ahead, adds a fall
 * speed of its own and passes both to the CapsuleMover as one motion. The mover's answer feeds
 * back twice: Grounded, from the previous move, clears the fall speed, and the distance really
 * covered drives the animator.
 */
#include "game/LevelKit/CharacterMovement.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/AnimationController.h"
#include "game/LevelKit/CapsuleMover.h"
#include "game/LevelKit/FloatingJoystick.h"
#include "game/LevelKit/LevelKitRules.h"
#include "game/LevelKit/TurnTowards.h"

void CharacterMovement::OnWake() {
    mover_ = GetObject().Get<CapsuleMover>();
    if (!mover_)
        ty::Log::Warning("CharacterMovement on \"{}\" has no CapsuleMover; it stands still",
                         GetObject().Name());
}

void CharacterMovement::OnFrame() {
    if (!mover_)
        return;
    const float dt = ty::Time::Delta();
    ty::Vec2 pull = joystick ? joystick->Direction() : ty::Vec2(0.0f);
    // Only the pull is dropped outside play, so a character in the air still falls.
    if (!LevelKit::LevelBeingPlayed())
        pull = ty::Vec2(0.0f);
    const ty::Vec3 walk(pull.x, 0.0f, pull.y);
    const float amount = glm::length(walk);

    ty::Transform& t = GetTransform();
    groundAhead_ = false;
    ty::Vec3 motion(0.0f);
    if (amount > 0.0f) {
        const ty::Vec3 direction = walk / amount;
        // Turning comes before the ground check, so at an edge the figure still faces the pull
        // without walking.
        t.SetRotation(LevelKit::TurnTowards(t.Rotation(), direction, turnSpeed * dt));
        ty::RayHit hit;
        const ty::Vec3 from = t.Position() + direction * lookAhead + ty::Vec3(0.0f, rayLift, 0.0f);
        // With the defaults the ray starts 0.5 above the feet and ends 1.0 below them, so a deeper
        // drop stops the walk.
        groundAhead_ = ty::Physics::RayCast(ty::Ray{from, ty::Vec3(0.0f, -1.0f, 0.0f)}, hit, rayLength,
                                            groundLayer, false);
        if (groundAhead_)
            motion = walk * speed * dt;
    }
    // Without this reset the fall speed would keep growing while the character stands.
    if (mover_->Grounded() && verticalSpeed_ < 0.0f)
        verticalSpeed_ = 0.0f;
    verticalSpeed_ += gravity * dt;
    motion.y = verticalSpeed_ * dt;
    const ty::Vec3 moved = mover_->Move(motion);
    if (animator) {
        // Uses the motion made, not the one asked for, so walking against a wall shows as slow. A
        // frame of zero length reads as 0.
        const float walked = dt > 0.0f ? glm::length(ty::Vec2(moved.x, moved.z)) / dt : 0.0f;
        animator->SetFloat("Speed", walked);
    }
}
