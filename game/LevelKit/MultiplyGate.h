// MultiplyGate: a gate the runner passes through, labelled "+" or "-" and its amount, showing the plus or
// the minus picture. The first entry of the player layer closes it (its collider goes off), so a gate counts
// once; it opens again when the next level is prepared.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace ty {
class TextLabel;
class Collider;
}  // namespace ty

class MultiplyGate : public ty::Component {
  public:
    int amount = 1;
    int signum = 0;            // 0: "+", 1: "-"
    uint32_t playerLayer = 0;  // layer mask
    ty::Ref<ty::TextLabel> label;
    ty::Ref<ty::SceneObject> plusSprite;
    ty::Ref<ty::SceneObject> minusSprite;
    ty::Ref<ty::Collider> gateCollider;  // its own collider when not set

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTriggerBegin(ty::Collider& other) override;

    // What passing the gate does to a count: adds or takes away `amount`, never below zero.
    int Apply(int count) const;
    bool IsOpen() const;
};
