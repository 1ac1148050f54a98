// RewardedManager: rewarded videos and the rewards they grant. For now what the wallet and the skin shop
// use: the live instance, whether the double-income bonus is running, the request for a video and the
// event of a video watched to its end (the advertising work fills in the rest).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class RewardedManager : public ty::Component {
  public:
    enum class RewardType { None = 0, DoubleIncome = 1, Booster = 2 };

    static inline ty::Ref<RewardedManager> Instance;
    // Raised with the reward asked for once a rewarded video has been watched to its end.
    static inline ty::Event<RewardType> OnRewardedAdShown;

    // True while the double-income bonus runs: the wallet doubles gains that ask for it.
    bool EarnDoubleIncome = false;

    // Asks for a rewarded video granting `rewardType`.
    void ShowRewarded(RewardType rewardType);
};
