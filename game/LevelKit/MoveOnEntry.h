// MoveOnEntry: when the player (an object tagged "Player") first enters its trigger, its objects are shown
// and each eases to its own target at `speed` (the share of the remaining way covered per second) — bridges
// that build themselves, walls that slide shut.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class MoveOnEntry : public ty::Component {
  public:
    static constexpr const char* kPlayerTag = "Player";

    std::vector<ty::Ref<ty::Transform>> objects;
    std::vector<ty::Ref<ty::Transform>> targets;  // one for each object
    float speed = 10.0f;

    void OnTriggerBegin(ty::Collider& other) override;
    void OnFrame() override;

    bool Entered() const { return entered_; }

  private:
    bool entered_ = false;
};
