// Bomb: goes off at the first solid touch of the figure. The base hit rule runs first (a touch too slow
// for `minHipsVelocity` does no damage and pays no coins), then, counted or not, every muscle of the
// figure gets an explosion push from just in front of the bomb (towards the camera, -x), the pooled
// explosion effect plays where it stood, and the bomb takes itself off the course: the purchase is used
// up, and nothing is given back for it.
//
// Configuration: `explosionForce` (a velocity change at the centre, falling off to 0 at the radius),
// `explosionRadius`. Its hit sounds stay silent: the bomb is gone at the end of the frame of its blast, so
// the blast's sound rides on the pooled explosion, which outlives it.
#pragma once

#include "game/Course/Obstacle.h"

namespace KestroGames::Tumbleyard {

class Bomb : public Obstacle {
  public:
    // Where the blast comes from, from the bomb's centre.
    static ty::Vec3 BlastOffset() { return {-1.0f, 0.0f, 0.0f}; }

    float explosionForce = 1000.0f;
    float explosionRadius = 5.0f;

    void OnWake() override;
    void RagdollCollision(const ty::Contact& collision) override;
    void ApplyTuning(const ObstacleTuning& tuning) override;
    float LastActionTime() const override;

    bool HasExploded() const { return exploded_; }

  private:
    bool exploded_ = false;
    float explodedAt_ = -1.0e6f;
};

}  // namespace KestroGames::Tumbleyard
