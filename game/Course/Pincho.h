// Pincho: a bed of spikes that pulse in height, each on its own phase, from the moment the hazard wakes —
// also while it is being placed. A figure inside the bed's trigger is hit at most once every
// kCoolDownSeconds, whatever `ragdollCollisionTimer` says, and each hit throws the touching limb (and the
// hips) upwards by a velocity change of `hitForce` along the hazard's up axis.
//
// Configuration: `pinchos` (the spikes' transforms; their local y scale is theirs no more), `speed` (how
// fast the spikes pulse: a spike rises from nothing to twice its height and back over 4 / speed seconds).
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Course/Obstacle.h"

namespace ty {
class Transform;
}

namespace KestroGames::Tumbleyard {

class Pincho : public Obstacle {
  public:
    static constexpr float kCoolDownSeconds = 0.1f;
    // The spikes' height runs from 0 to this factor and back.
    static constexpr float kPulseHeight = 2.0f;

    // Each spike's phase, by the spike's identity: a spike listed twice pulses as one.
    std::unordered_map<const ty::Transform*, float> pinchoOffsets;
    std::vector<ty::Ref<ty::Transform>> pinchos;
    float speed = 1.0f;

    void OnWake() override;
    void OnFrame() override;
    void RagdollTrigger(ty::Collider& other) override;
    void ApplyTuning(const ObstacleTuning& tuning) override;

    // A spike's height factor at game time `now`.
    float HeightAt(float phase, float now) const;
};

}  // namespace KestroGames::Tumbleyard
