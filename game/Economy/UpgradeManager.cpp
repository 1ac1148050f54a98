/*
 * Fills in the shared ProductionManager when none is set, and sets off a first money update
 * through the player.
 */
#include "game/Economy/UpgradeManager.h"

#include "engine/core/Log.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"

namespace KestroGames {

void UpgradeManager::OnWake() {
    // A manager that is already set is kept; Instance is only the fallback.
    if (!productionManager)
        productionManager = ProductionManager::Instance;
    if (!productionManager)
        ty::Log::Error("Missing references in UpgradeManager");
}

void UpgradeManager::OnFirstFrame() {
    if (player)
        player->ChangeMoney(0.0f, true);
}

}  // namespace KestroGames
