// UpgradeManager: what the upgrade menu reaches through — the wallet and the machines' ProductionManager.
// It finds the course's ProductionManager when none is given, and at its first frame moves the wallet by
// nothing, so the counter and every money listener (the menu's marker among them) start right.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KestroGames {

class Player;
class ProductionManager;

class UpgradeManager : public ty::Component {
  public:
    ty::Ref<Player> player;
    ty::Ref<ProductionManager> productionManager;

    // The course's manager when none is given; an error when there is none at all.
    void OnWake() override;
    void OnFirstFrame() override;
};

}  // namespace KestroGames
