// CameraRotator: orbits a camera around a target by horizontal drags inside an area, and swings it back
// to where it started once the pointer is let go, the shorter way round.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ty {
class UiRect;
}

namespace KestroGames {

class CameraRotator : public ty::Component {
  public:
    ty::Ref<ty::Transform> camera;
    ty::Ref<ty::Transform> lookAtTarget;
    float rotationSpeed = 5.0f;
    ty::Ref<ty::UiRect> mapRect;
    float orbitalVelocity = 1.0f;
    ty::Quat startRot = ty::IdentityRotation();
    ty::Vec3 startPos{1.0f, 1.0f, 1.0f};
    float x = 0.0f;
    int lastDir = 0;

    void OnWake() override;
    void OnEnabled() override;
    void OnFrame() override;

  private:
    void Orbit(float degrees);
    // +1 when the camera stands, less than half a turn from startRot, on the side a drag to the right
    // turns it to; -1 on the other side.
    int SideOfStart() const;
    bool InsideRect(ty::Vec2 point) const;
};

}  // namespace KestroGames
