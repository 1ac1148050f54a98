// UpgradePlan: the upgrade menu. While its button shows the "can be bought" marker, the plan opens the
// menu, buys the rows the wallet can pay one at a time, cheapest first (scrolling the list to a row out
// of sight), and closes the menu when nothing more is worth buying. A row is worth buying when what it
// adds to the machines of its kind pays its price back within `paybackSeconds`; nothing is bought while
// the bot saves for the next course.
#pragma once

#include "game/Autoplay/AutoplayPlan.h"
#include "game/Autoplay/WidgetPress.h"
#include "game/Economy/UpgradeMenu.h"

namespace KestroGames::Autoplay {

class UpgradePlan : public AutoplayPlan {
  public:
    // Longest payback of a row worth buying, in game seconds of the income it adds.
    float paybackSeconds = 240.0f;

    const char* Name() const override { return "upgrades"; }
    void OnSceneOpened(int scene) override;
    bool TryAct(AutoplayContext& context) override;

    // Rows bought.
    int bought = 0;

  private:
    // The cheapest row worth buying now, or nullptr.
    UpgradeMenuElement* RowToBuy(UpgradeMenu& menu) const;
    // Brings the row into the list's view with a drag; false when it cannot.
    bool ScrollTo(AutoplayContext& context, UpgradeMenu& menu, const UpgradeMenuElement& row) const;

    SceneLookup<UpgradeMenu> menu_;
};

}  // namespace KestroGames::Autoplay
