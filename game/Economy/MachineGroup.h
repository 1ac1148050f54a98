// MachineGroup: a machine group as it stands in the course — the scene side of one Unlockable of the
// ProductionManager (which keeps the numbers and the purchases). It shows the group's machines that are
// on, the lock sign while the group is for sale, and its in-world menu: a press on the group opens the
// unlock panel (locked) or the upgrade panel (bought); the panels' buttons buy and upgrade through the
// manager, paid from the player's wallet.
//
// Menus close when another group's menu opens (OnMenuOpened), on a press outside every menu
// (ClickOutsideHandler), and the marker and buttons follow the wallet (Player::OnPlayerMoneyChanged).
// Configuration (scene data): the manager and the group's index in it, the menu, one object per machine
// in the group's machine order, and the player (Player::Instance when left empty).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/ProductionUpgradeMenu.h"

namespace ty {
class SceneObject;
}

namespace KestroGames {

class Player;

class MachineGroup : public ty::Component {
  public:
    // Raised with the group that was just bought.
    static inline ty::Event<MachineGroup*> OnUnlockableUnlocked;
    // Raised with the group whose menu was just opened.
    static inline ty::Event<MachineGroup*> OnMenuOpened;

    ty::Ref<ProductionManager> manager;
    size_t groupIndex = 0;
    ty::Ref<ProductionUpgradeMenu> productionUpgradeMenu;
    std::vector<ty::Ref<ty::SceneObject>> machineObjects;
    ty::Ref<Player> player;

    // The group's numbers, or nothing when the manager or the index is missing.
    Unlockable* Group() const;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

    // A press on the group: this press closes no menu; the panel for the group's state opens (with the
    // open-menu sound when it was closed), and every other group hears of it.
    void MouseDown();
    // The unlock panel's button: buys the group when the wallet holds the price.
    void Unlock();
    // The upgrade panel's button: one level up when the wallet holds the price.
    void Upgrade();
    void CloseAllMenus();
    // Marker and button follow the money; at the last level the marker stays hidden.
    void UpdateUpgradeMenu();
    // Shows everything the group's numbers say: machines, lock sign, both panels.
    void ShowState();

  private:
    float Money() const;
    void Wire();
    bool wired_ = false;
};

}  // namespace KestroGames
