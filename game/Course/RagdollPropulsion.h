// RagdollPropulsion: launches the figure by itself — limp one second after the course starts, then with
// `pushPower` once its hips are back in the start zone, and again after every reset of the ragdoll.
//
// Configuration: `Ragdoll`, `pushPower`. Subscribed to Ragdoll::OnRagdollReset while enabled; a relaunch
// already under way still ends in its push.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Course/Ragdoll.h"

class RagdollPropulsion : public ty::Component {
  public:
    static constexpr float kFirstLaunchDelay = 1.0f;  // seconds of game time
    // Physics steps the relaunch waits at most for the hips to reach the start zone.
    static constexpr int kStartZoneChecks = 100;

    ty::Ref<::Ragdoll> Ragdoll;
    float pushPower = 10.0f;
    float currentPower = 0.0f;  // for an interface button; nothing changes it

    void PropelRagdoll();
    // Handler of Ragdoll::OnRagdollReset: starts the relaunch.
    void RagdollReset();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

  private:
    ty::Routine FirstLaunch();
    ty::Routine Relaunch();
};
