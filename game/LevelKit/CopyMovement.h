// CopyMovement: makes its hierarchy mimic a target's — every `delay` seconds each of its bones that has a
// same-named bone under `target` takes that bone's local pose, measured from the target bone's first pose
// and laid onto its own first pose, when the pose it would take is farther than `minDistance` from where it
// is (or turned more than half a degree from its turn). The bone pairs are matched when it wakes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

class CopyMovement : public ty::Component {
  public:
    static constexpr float kTurnSlack = 0.5f;  // degrees

    ty::Ref<ty::Transform> target;
    float delay = 0.0f;  // seconds between copies; 0: every frame
    float minDistance = 0.0f;

    size_t PairCount() const { return pairs_.size(); }

    void OnWake() override;
    void OnFrame() override;

  private:
    struct Pair {
        ty::Ref<ty::Transform> own, copied;
        ty::Vec3 ownPosition{0.0f}, copiedPosition{0.0f};
        ty::Quat ownRotation = ty::IdentityRotation(), copiedRotation = ty::IdentityRotation();
    };
    void Match(ty::Transform& own);
    void Copy();

    std::vector<Pair> pairs_;
    float sinceCopy_ = 0.0f;
};
