// RagdollBones: kicks a ragdoll each time it is switched on — one of its bones, picked at random, is sent up
// and backwards (against this object's forward), and the joints drag the rest along. A bone that is not in
// the simulation yet (its object wakes after this one) is kicked at the next physics step instead.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class RigidBody;
}

class RagdollBones : public ty::Component {
  public:
    static constexpr float kKickUp = 25.0f;
    static constexpr float kKickBack = 50.0f;

    std::vector<ty::Ref<ty::RigidBody>> bones;  // at least one

    void OnEnabled() override;
    void OnPhysicsStep() override;
    // The bone the last kick went to (-1 before the first).
    int LastKicked() const { return lastKicked_; }

  private:
    void Kick();

    int lastKicked_ = -1;
    bool pending_ = false;
};
