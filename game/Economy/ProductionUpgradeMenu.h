// ProductionUpgradeMenu: a machine group's in-world menu — the unlock panel shown while the group is for
// sale, the upgrade panel once it is bought, the marker that says its action can be paid now, and the
// lock sign standing on a group that is not bought yet.
//
// Configuration (scene data): the two panels, the `upgradeAvailable` marker and the `unlockSprite` sign.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Economy/ProductionMenuElement.h"

namespace ty {
class SceneObject;
}

namespace KestroGames {

class ProductionUpgradeMenu : public ty::Component {
  public:
    ty::Ref<ProductionMenuElement> unlockUI;
    ty::Ref<ProductionMenuElement> upgradeUI;
    ty::Ref<ty::SceneObject> upgradeAvailable;
    ty::Ref<ty::SceneObject> unlockSprite;

    // The unlock price; button and marker on exactly when it is at most the money.
    void SetBasePrice(float p, float playerMoney);
    // The same on the upgrade panel.
    void SetUpgradePrice(float p, float playerMoney);
    // Marker and button on exactly when the money covers that panel's current price.
    void UpgradeAvailable(float playerMoney);
    void UnlockAvailable(float playerMoney);
    void PlayerCanUpgrade(bool can);
    void SetMaxLevel();
    void SetLevel(int l);
    void SetProductionSpeed(float s);
    void SetEarnings(float e);

  private:
    void Offer(ProductionMenuElement* panel, float playerMoney);
};

}  // namespace KestroGames
