// EnableOnEntry: an entry of the player layer into its trigger fires the animator trigger "activate".
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class AnimationController;
}

class EnableOnEntry : public ty::Component {
  public:
    static constexpr const char* kActivateTrigger = "activate";

    uint32_t playerLayer = 0;  // layer mask
    ty::Ref<ty::AnimationController> animator;

    void OnTriggerBegin(ty::Collider& other) override;
};
