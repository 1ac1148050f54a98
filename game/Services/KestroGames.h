// KestroGames: the services' facade for interface buttons — an interstitial now, a rewarded video of a
// kind — and a second door to the reward event (OnRewardedAdShown, raised again for every reward). One lives
// across scene loads; a later copy removes itself (the component only).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Services/Ads/RewardedManager.h"

namespace KestroGames {

class KestroGames : public ty::Component {
  public:
    static inline ty::Ref<KestroGames> Instance;
    static inline ty::Event<RewardedManager::RewardType> OnRewardedAdShown;

    static void ShowInterstitial();
    static void ShowRewardedVideo(RewardedManager::RewardType rewardType);

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void RewardSuccess(RewardedManager::RewardType r);

    bool removed_ = false;
};

}  // namespace KestroGames
