/*
 * Each frame adds a walk taken straight from the keys to a velocity that carries the jump, the
 * fall and the dash, and hands the sum to the CapsuleMover as one motion. Ground is looked for
 * before moving. Outside play the keys are ignored, but gravity and drag go on working.
 */
#include "game/LevelKit/Character.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/LevelKit/CapsuleMover.h"
#include "game/LevelKit/LevelKitRules.h"
#include "game/LevelKit/TouchMovement.h"
#include "game/LevelKit/TurnTowards.h"

void Character::OnWake() {
    mover_ = GetObject().Get<CapsuleMover>();
    if (!mover_)
        ty::Log::Warning("Character on \"{}\" has no CapsuleMover; it stands still", GetObject().Name());
}

ty::Vec3 Character::KeyWalk() const {
    using ty::Input;
    ty::Vec3 walk(0.0f);
    if (Input::KeyHeld('d') || Input::KeyHeld(TouchMovement::kRightKey))
        walk.x += 1.0f;
    if (Input::KeyHeld('a') || Input::KeyHeld(TouchMovement::kLeftKey))
        walk.x -= 1.0f;
    if (Input::KeyHeld('w') || Input::KeyHeld(TouchMovement::kUpKey))
        walk.z += 1.0f;
    if (Input::KeyHeld('s') || Input::KeyHeld(TouchMovement::kDownKey))
        walk.z -= 1.0f;
    const float length = glm::length(walk);
    // Keeps diagonals no faster than straight walks: (1, 0, 1) has length 1.41 and becomes about
    // 0.71 on each axis. Opposite keys cancel to no walk.
    return length > 1.0f ? walk / length : walk;
}

void Character::OnFrame() {
    if (!mover_)
        return;
    const float dt = ty::Time::Delta();
    float ground = 0.0f;
    // A rising character does not count as grounded, or the ground still within groundDistance
    // would cancel the jump on the next frame.
    grounded_ = mover_->GroundBelow(groundDistance, ground) && velocity_.y <= 0.0f;
    if (grounded_)
        velocity_.y = 0.0f;

    ty::Vec3 walk(0.0f);
    const bool playing = LevelKit::LevelBeingPlayed();
    if (playing) {
        walk = KeyWalk();
        if (glm::length(walk) > 0.0f)
            GetTransform().SetRotation(LevelKit::TurnTowards(GetTransform().Rotation(), walk, 1.0f));
        // The take-off speed whose rise ends at jumpHeight: 2 with gravity -9.81 gives about 6.26.
        // Gravity has to be negative for the root to exist.
        if (grounded_ && ty::Input::KeyPressed(kJumpKey))
            velocity_.y = std::sqrt(jumpHeight * -2.0f * gravity);
        // With the sideways speed falling off by `drag` per second, a start of distance × drag covers the
        // distance in all.
        if (ty::Input::KeyPressed(kDashKey)) {
            const ty::Vec3 forward = GetTransform().Forward();
            velocity_.x += forward.x * dashDistance * drag;
            velocity_.z += forward.z * dashDistance * drag;
        }
    }
    ty::Vec3 motion = walk * speed * dt;
    // On the frame of a jump grounded_ is still true, so the speed test is what lets the leap
    // through.
    if (grounded_ && velocity_.y <= 0.0f) {
        // On the ground it settles onto it at once rather than creeping down by a frame's gravity.
        motion.y = ground - GetTransform().Position().y;
    } else {
        velocity_.y += gravity * dt;
    }
    // The exponential makes the decay independent of frame rate: at drag 5, two frames of 0.01
    // keep as much as one of 0.02.
    const float keep = std::exp(-drag * dt);
    motion += velocity_ * dt;
    velocity_.x *= keep;
    velocity_.z *= keep;
    mover_->Move(motion);
}
