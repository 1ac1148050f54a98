// RewardedManager: rewarded videos and the rewards they grant. For now only what the wallet reads: the
// live instance and whether the double-income bonus is running (the advertising work fills in the rest).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RewardedManager : public ty::Component {
  public:
    static inline ty::Ref<RewardedManager> Instance;

    // True while the double-income bonus runs: the wallet doubles gains that ask for it.
    bool EarnDoubleIncome = false;
};
