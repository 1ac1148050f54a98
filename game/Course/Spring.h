// Spring: a pad whose top plate shoots out when the figure lands on it, jiggles, and sinks back; the
// figure's hips are stopped first so the plate alone throws it. A spring bounces at most once every
// kGuardSeconds of game time; touches in between are ignored entirely.
//
// Configuration: `duration` (seconds to extend, and to retract), `waitTime` (seconds of jiggle),
// `topRb` (the top plate's kinematic body, which content relays to this component), `springMesh` (the
// coil, blend shape 1 drawing it stretched), `topTargetPos` (the extended top, local). The plate rests at
// the fixed local point kRestPoint.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/Course/Obstacle.h"

namespace ty {
class RigidBody;
class SkinnedMeshRenderer;
}  // namespace ty

namespace KestroGames::Tumbleyard {

class Spring : public Obstacle {
  public:
    static constexpr float kGuardSeconds = 2.0f;
    static constexpr int kStretchShape = 1;
    static ty::Vec3 RestPoint() { return {0.03f, 0.199f, 0.0f}; }

    float duration = 0.15f;
    ty::Ref<ty::RigidBody> topRb;
    ty::Ref<ty::SkinnedMeshRenderer> springMesh;
    ty::Vec3 initialLocalPos{0.0f};
    float waitTime = 1.0f;
    ty::Vec3 topTargetPos{0.03f, 1.2f, 0.0f};
    // Far in the past, so the first touch of a run bounces.
    float springTime = -1.0e6f;

    void OnWake() override;
    void RagdollCollision(const ty::Contact& collision) override;
    void ApplyTuning(const ObstacleTuning& tuning) override;

  private:
    ty::Routine Bounce();
    void PlaceTop(const ty::Vec3& local, float restWeight);
};

}  // namespace KestroGames::Tumbleyard
