/*
 * Passes prices, levels and figures on to the unlock and upgrade panels, and keeps a panel's
 * button and the marker in step with the money. The price setters hand the price to the panel
 * first, because Offer then compares the money with the panel's currentPrice. A panel or marker
 * that is not set is skipped.
 */
#include "game/Economy/ProductionUpgradeMenu.h"

#include "engine/core/SceneObject.h"

namespace KestroGames {

// Both panels drive the same marker, so the latest call decides what it shows. Money equal to the
// price is enough: 50 against a price of 50 turns button and marker on.
void ProductionUpgradeMenu::Offer(ProductionMenuElement* panel, float playerMoney) {
    if (!panel)
        return;
    const bool affordable = playerMoney >= panel->currentPrice;
    panel->SetInteractable(affordable);
    PlayerCanUpgrade(affordable);
}

void ProductionUpgradeMenu::SetBasePrice(float p, float playerMoney) {
    if (unlockUI)
        unlockUI->SetPrice(p);
    Offer(unlockUI.Get(), playerMoney);
}

void ProductionUpgradeMenu::SetUpgradePrice(float p, float playerMoney) {
    if (upgradeUI)
        upgradeUI->SetPrice(p);
    Offer(upgradeUI.Get(), playerMoney);
}

void ProductionUpgradeMenu::UpgradeAvailable(float playerMoney) {
    Offer(upgradeUI.Get(), playerMoney);
}

void ProductionUpgradeMenu::UnlockAvailable(float playerMoney) {
    Offer(unlockUI.Get(), playerMoney);
}

void ProductionUpgradeMenu::PlayerCanUpgrade(bool can) {
    if (upgradeAvailable)
        upgradeAvailable->SetActive(can);
}

void ProductionUpgradeMenu::SetMaxLevel() {
    if (upgradeUI)
        upgradeUI->MaxLevel();
}

void ProductionUpgradeMenu::SetLevel(int l) {
    if (upgradeUI)
        upgradeUI->SetLevel(l);
}

void ProductionUpgradeMenu::SetProductionSpeed(float s) {
    if (upgradeUI)
        upgradeUI->SetSpeed(s);
}

void ProductionUpgradeMenu::SetEarnings(float e) {
    if (upgradeUI)
        upgradeUI->SetEarnings(e);
}

}  // namespace KestroGames
