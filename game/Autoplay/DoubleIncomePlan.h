// DoubleIncomePlan: takes the double-income offer whenever its button shows and can be pressed; the video
// that follows is watched to its reward by the panel plan, and the wallet then doubles what it earns for
// the offer's time. Taking it costs nothing, so it does not wait for the saving rule.
#pragma once

#include "game/Autoplay/AutoplayPlan.h"
#include "game/Autoplay/WidgetPress.h"
#include "game/Economy/DoubleIncomeManager.h"

namespace KestroGames::Autoplay {

class DoubleIncomePlan : public AutoplayPlan {
  public:
    // Game seconds before the button is pressed again when no video came (none was ready).
    float retrySeconds = 10.0f;

    const char* Name() const override { return "double income"; }
    void OnSceneOpened(int scene) override;
    bool TryAct(AutoplayContext& context) override;

  private:
    SceneLookup<DoubleIncomeManager> offer_;
    double nextPress_ = -1.0;
};

}  // namespace KestroGames::Autoplay
