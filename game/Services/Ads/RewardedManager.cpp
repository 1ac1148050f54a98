#include "game/Services/Ads/RewardedManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

// Only the request is noted until the ad network is wired in: no video plays, so no reward is raised.
void RewardedManager::ShowRewarded(RewardType rewardType) {
    ty::Log::Info("RewardedManager '{}': a rewarded video is asked for (reward {})", GetObject().Name(),
                  static_cast<int>(rewardType));
}
