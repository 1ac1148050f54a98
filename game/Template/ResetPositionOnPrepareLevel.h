// ResetPositionOnPrepareLevel: puts a rigid body back where it started, at rest and upright, whenever the
// next level is prepared. The start is this component's own position at the first preparation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ty {
class RigidBody;
}

class ResetPositionOnPrepareLevel : public ty::Component {
  public:
    // (1, 1, 1) means no start has been taken yet.
    static constexpr ty::Vec3 kNoStart{1.0f, 1.0f, 1.0f};

    ty::Ref<ty::RigidBody> rb;
    ty::Vec3 startPos = kNoStart;

    void OnEnabled() override;
    void OnDisabled() override;
    void Prepare();
};
