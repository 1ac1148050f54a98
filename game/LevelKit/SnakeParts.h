// SnakeParts: a snake's body. Each segment follows the one before it once it is farther than `minDistance`,
// turned to face it; a tap moves the tail segment onto the head (it becomes the new head, a step ahead).
// Back to the starting poses when the next level is prepared (GameManager::OnPrepareLevel).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class SnakeParts : public ty::Component {
  public:
    std::vector<ty::Ref<ty::Transform>> segments;  // the head first
    float minDistance = 1.0f;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

    void MoveTailToHead();
    void Prepare();

  private:
    struct Pose {
        ty::Vec3 position;
        ty::Quat rotation;
    };
    std::vector<Pose> starts_;
    std::vector<ty::Ref<ty::Transform>> startOrder_;
};
