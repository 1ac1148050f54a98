// CameraNewUnlock: shows a newly unlocked thing for a moment through a virtual camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ty {
class VirtualCamera;
}

namespace KestroGames::IdleGame {

class CameraNewUnlock : public ty::Component {
  public:
    static inline ty::Ref<CameraNewUnlock> Instance;

    ty::Ref<ty::VirtualCamera> virtualCamera;
    // Long before the game starts, so the first request is never refused.
    float lastTimeTargetSet = -1000.0f;
    float minimumGap = 3.0f;
    float showSeconds = 2.0f;

    void OnWake() override;
    void OnFirstFrame() override;
    void SetTarget(ty::Transform& target);

  private:
    ty::Routine SwitchOffLater();
    ty::RoutineHandle switchOff_;
};

}  // namespace KestroGames::IdleGame
