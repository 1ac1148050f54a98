/*
 * While a level is played, moves the character along its local x by a velocity taken from the
 * drag, then FollowTrack eases its height and tilt onto the surface below. The velocity lasts
 * between frames, so a released drag glides on. The pose recorded on waking comes back whenever
 * OnPrepareLevel is raised while this is enabled.
 */
#include "game/LevelKit/LeftRightCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/LevelKit/LevelKitRules.h"
#include "game/Template/GameManager.h"

void LeftRightCharacter::OnWake() {
    startPosition_ = GetTransform().LocalPosition();
    startRotation_ = GetTransform().LocalRotation();
}

void LeftRightCharacter::OnEnabled() {
    GameManager::OnPrepareLevel.Add(this, [this] { ResetToStart(); });
}

void LeftRightCharacter::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

void LeftRightCharacter::ResetToStart() {
    velocity = 0.0f;
    GetTransform().SetLocalPosition(startPosition_);
    GetTransform().SetLocalRotation(startRotation_);
}

void LeftRightCharacter::OnFrame() {
    if (!LevelKit::LevelBeingPlayed())
        return;
    // After release the speed shrinks by relaxRate * dt a frame, with the factor held at 0 so a
    // long frame cannot reverse it.
    const float dt = ty::Time::Delta();
    // The frame a press lands, the pointer's move is the jump from wherever it was before: not a drag.
    if (ty::Input::PointerPressed())
        velocity = 0.0f;
    else if (ty::Input::PointerHeld())
        velocity = std::clamp(ty::Input::PointerDelta().x * dragSpeed, -maxVelocity, maxVelocity);
    else
        velocity *= std::max(0.0f, 1.0f - relaxRate * dt);
    ty::Vec3 local = GetTransform().LocalPosition();
    const float limit = Limit();
    // The limit must not be negative, since clamp needs its bounds in order.
    local.x = std::clamp(local.x + velocity * dt, -limit, limit);
    // Ends the glide at the edge instead of leaving speed pressing against it.
    if (std::abs(local.x) >= limit)
        velocity = 0.0f;
    GetTransform().SetLocalPosition(local);
    FollowTrack(dt);
}

void LeftRightCharacter::FollowTrack(float dt) {
    ty::Transform& t = GetTransform();
    const ty::Vec3 up(0.0f, 1.0f, 0.0f);
    ty::RayHit hit;
    onTrack_ =
        ty::Physics::RayCast(ty::Ray{t.Position() + up * rayLift, -up}, hit, rayLength, trackLayer, false);
    // Off the track, height and tilt stay as they are.
    if (!onTrack_)
        return;
    // Capped at 1 so a long frame lands on the track rather than past it. A share of 0.2 closes a
    // gap of 0.5 by 0.1.
    const float share = std::min(1.0f, alignRate * dt);
    ty::Vec3 position = t.Position();
    position.y += (hit.point.y - position.y) * share;
    t.SetPosition(position);
    // Lean with the surface: the up axis turns towards the track's normal, the heading stays.
    const ty::Quat tilt = glm::rotation(t.Up(), glm::normalize(hit.normal));
    // The tilt is a turn in world space, so it multiplies from the left. At a share of 0.5 a lean
    // of 10 degrees turns 5 this frame.
    t.SetRotation(glm::slerp(t.Rotation(), tilt * t.Rotation(), share));
}
