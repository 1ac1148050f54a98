// RewardedManager: rewarded videos and the rewards they grant. ShowRewarded(type) remembers what was
// asked for and shows a video when the network has one; watched to its end, the video raises
// OnRewardedAdShown with that type, which every listener reads in the frame of the reward only (it is
// None again at that frame's end). The game stands still while a video is open. A show that fails is tried
// again (1 s, a load, 3 s more) at most kMaxShowRetries times; after that the request is dropped, so a
// video never pops up long after the player asked. While the double-income bonus runs EarnDoubleIncome is
// set, and the wallet doubles the gains that ask for it. One lives across scene loads; a later copy removes
// itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class RewardedManager : public ty::Component {
  public:
    enum class RewardType : int { None = 0, DoubleIncome = 1, Booster = 2 };

    static inline ty::Ref<RewardedManager> Instance;
    static inline ty::Event<RewardType> OnRewardedAdShown;
    static constexpr int kMaxShowRetries = 3;
    // How much later than usual the next interstitial comes after a rewarded video starts.
    static constexpr float kTimerAtVideoStart = -30.0f;

    RewardType currentRewardType = RewardType::None;
    bool isTrying = false;
    // True while the double-income bonus runs: the wallet doubles gains that ask for it.
    bool EarnDoubleIncome = false;

    void ShowRewarded(RewardType rewardType);
    int ShowRetries() const { return showRetries_; }

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void ShowAd();
    void UserRewarded();
    ty::Routine ResetRewardType();
    ty::Routine LoadRewarededAgain();

    int showRetries_ = 0;
    bool removed_ = false;
};
