// PanelPlan: the panels that cover the game and wait for the player, answered as a player would — the
// terms and the consent form accepted, an interstitial closed once it can be, a rewarded video watched to
// its reward and then closed, the rating prompt and the leaderboard put away. While something covers the
// screen that takes no answer yet (the loading overlay, an ad still counting down, the break before an
// ad) the plan holds the turn and waits, so no other plan taps a panel it cannot see past.
#pragma once

#include "game/Autoplay/AutoplayPlan.h"

namespace KestroGames::Autoplay {

class PanelPlan : public AutoplayPlan {
  public:
    // The loading overlay and everything above it cover the game; the game's own menus stay below.
    static constexpr int kCoveringSortOrder = 800;

    // Frames held still while a covering panel takes no answer yet.
    int waitFrames = 20;

    const char* Name() const override { return "panels"; }
    bool TryAct(AutoplayContext& context) override;

    // How many panels were answered with a press (the waits are not counted).
    int answered = 0;
};

}  // namespace KestroGames::Autoplay
