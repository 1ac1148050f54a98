// OfflineBanner: a notice shown while the device seems to have no internet connection. When it starts, and
// before every interstitial, it waits a second and sends a HEAD request to `checkAddress` (from data); the
// banner shows unless the answer is a plain 200 within the time-out — a network error, an HTTP error or
// any other status (a 204 from a captive portal, say) counts as offline. The request is released however
// the check ends, also when the banner goes away in the middle of it.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

class OfflineBanner : public ty::Component {
  public:
    static constexpr float kWaitBeforeCheck = 1.0f;
    static constexpr int kTimeoutMilliseconds = 5000;

    // Configuration (scene data).
    ty::Ref<ty::SceneObject> button;
    std::string checkAddress;

    void CheckButton();
    // Reports true to `syncResult` only for a 200 answer from `address` within the time-out.
    static ty::Routine CheckInternetConnection(std::string address, std::function<void(bool)> syncResult);

    int ChecksFinished() const { return checksFinished_; }

    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    ty::Routine CheckAfterWait();

    int checksFinished_ = 0;
};
