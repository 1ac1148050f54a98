// TreasureChest: the player (an object tagged "Player") reaching it while a level is played takes its coins
// (with the coin icon), wins the level and opens the lid (animator bool "open").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class AnimationController;
}

class TreasureChest : public ty::Component {
  public:
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kOpenParameter = "open";

    int amountOfCoins = 10;
    ty::Ref<ty::AnimationController> animator;

    void OnTriggerBegin(ty::Collider& other) override;
};
