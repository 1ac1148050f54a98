// AdNetwork: where the game's advertisements come from — full-screen interstitials between plays and
// rewarded videos the player asks for.
//
// An ad is loaded first, then shown when it is ready. The network tells what happened through its events,
// always on the main thread while the service hub steps it (never inside the call that asked): it has
// started (Initialized, once), an ad is ready (Loaded) or none came (LoadFailed), an ad opened, could not
// be shown (ShowFailed) or closed, and a rewarded video was watched to its end (RewardEarned). Privacy
// choices reach it as a consent flag and meta-data pairs. SimulatedAdNetwork (SimulatedAdNetwork.h) is
// the desktop's. Depends on Service and Event.
#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/services/Service.h"

namespace ty {

enum class AdKind { Interstitial, RewardedVideo };

std::string_view AdKindName(AdKind kind);

class AdNetwork : public Service {
  public:
    Event<> Initialized;
    Event<AdKind> Loaded;
    Event<AdKind> LoadFailed;
    Event<AdKind> Opened;
    Event<AdKind> ShowFailed;
    Event<AdKind> Closed;
    Event<> RewardEarned;

    virtual bool IsInitialized() const = 0;
    // Asks for an ad of `kind`; Loaded or LoadFailed follows. A ready ad stays ready until shown.
    virtual void Load(AdKind kind) = 0;
    virtual bool IsReady(AdKind kind) const = 0;
    // Shows the ready ad of `kind`: Opened, later Closed — or ShowFailed when none is ready.
    virtual void Show(AdKind kind) = 0;
    virtual bool IsShowing() const = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetMetaData(std::string_view key, std::string_view value) = 0;
    // The network's own check of its set-up, for test builds.
    virtual void OpenTestSuite() = 0;
};

}  // namespace ty
