// LeftRightCharacter: steers a runner sideways on its track from horizontal drags. The drag sets a sideways
// velocity (clamped to ±maxVelocity) that relaxes back to zero once the finger lets go; the runner keeps
// to the track's surface (height and tilt) by a ray cast down onto `trackLayer`, easing towards it. Its
// local x stays within ±16 (the track's edges), or ±xConstraint with `useConstraint`. The object moves in
// its parent's space, so a parent that carries it forward makes a runner.
//
// Steers only while a level is played; goes back to its start pose when the next level is prepared
// (GameManager::OnPrepareLevel).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class LeftRightCharacter : public ty::Component {
  public:
    static constexpr float kDefaultClamp = 16.0f;

    float dragSpeed = 0.6f;      // sideways units per second for each screen point dragged in a frame
    float maxVelocity = 100.0f;  // units per second
    float relaxRate = 3.0f;      // share of the velocity given up per second once released
    float alignRate = 7.0f;      // share of the gap to the track surface closed per second
    bool useConstraint = false;
    float xConstraint = 5.0f;
    uint32_t trackLayer = 0;  // layer mask
    float rayLift = 5.0f;     // the ray starts this far above the runner
    float rayLength = 100.0f;

    float velocity = 0.0f;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    void ResetToStart();
    // The sideways limit in use.
    float Limit() const { return useConstraint ? xConstraint : kDefaultClamp; }
    bool OnTrack() const { return onTrack_; }

  private:
    void FollowTrack(float dt);

    ty::Vec3 startPosition_{0.0f};
    ty::Quat startRotation_ = ty::IdentityRotation();
    bool onTrack_ = false;
};
