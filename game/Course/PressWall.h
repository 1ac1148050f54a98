// PressWall: two plates that close and open again and again, left-right or up-down, in step with the game
// clock, so every press wall on the course moves together whenever it was placed.
//
// Configuration: `leftWall`, `rightWall` (the plates' kinematic bodies), `movement`, `speed` (closings per
// second, half a cycle each), `distance` (each plate's target offset from the middle). The plates carry
// their own bodies, so content puts an ObstaclePartRelay on each to bring their contacts here.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/Course/Obstacle.h"

namespace ty {
class RigidBody;
}

namespace KestroGames::Tumbleyard {

class PressWall : public Obstacle {
  public:
    enum class Movement { leftRight = 0, upDown = 1 };

    ty::Vec3 startPosL{0.0f};
    ty::Vec3 startPosR{0.0f};
    ty::Ref<ty::RigidBody> leftWall;
    ty::Ref<ty::RigidBody> rightWall;
    Movement movement = Movement::leftRight;
    float speed = 1.0f;
    float distance = 1.0f;
    ty::Vec3 targetPos{0.0f};

    void OnWake() override;
    void OnPhysicsStep() override;
    void ApplyTuning(const ObstacleTuning& tuning) override;

    // How far along from start (0) to target (1) every press wall stands at game time `now`.
    float Progress(float now) const;
    ty::Vec3 LeftTarget() const;
    ty::Vec3 RightTarget() const;

  private:
    void Place(ty::RigidBody& wall, const ty::Vec3& local) const;
    bool awake_ = false;
};

}  // namespace KestroGames::Tumbleyard
