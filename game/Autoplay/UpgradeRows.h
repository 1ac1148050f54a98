// UpgradeRows: what the rows of the upgrade menu offer, read from the rows a player sees (title, price,
// whether the buy button can be pressed) and the catalogue entry each title stands for.
#pragma once

#include "game/Autoplay/Payback.h"

namespace KestroGames {
class UpgradeMenu;
class UpgradeMenuElement;
class ProductionManager;
}  // namespace KestroGames

namespace KestroGames::Autoplay {

struct RowOffer {
    UpgradeMenuElement* row = nullptr;
    Purchase purchase;
};

// The row still for sale that pays back soonest (affordable or not), or no row.
RowOffer SoonestPayingRow(UpgradeMenu& menu, const ProductionManager& machines);
// The cheapest row the wallet can pay whose payback is at most `paybackSeconds`, or no row.
RowOffer CheapestAffordableRow(UpgradeMenu& menu, const ProductionManager& machines, float money,
                               float paybackSeconds);

}  // namespace KestroGames::Autoplay
