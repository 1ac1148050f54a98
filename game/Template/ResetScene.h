// ResetScene: a way back to the start scene — three quick taps (inside one second) leave the course. The
// course is saved first, so nothing placed since the last save is lost.
#pragma once

#include "engine/core/Component.h"

class ResetScene : public ty::Component {
  public:
    static constexpr int kTargetFps = 60;
    static constexpr float kWindowSeconds = 1.0f;
    static constexpr int kStartSceneIndex = 0;

    float timer = 0.0f;
    int counter = 0;

    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    // A tap on the interface is the player using it: three quick purchases are no wish to leave.
    static bool OnWidget();
};
