/*
 * Connects one group of the production manager with its menu and its machine objects. A press
 * opens the unlock or the upgrade panel, whichever fits the group's state, and the panel's button
 * asks the manager to make the purchase. After a success the whole display is drawn again from the
 * group's data, while a change of money refreshes only what can be afforded. A static event lets
 * the groups close each other's menus.
 */
#include "game/Economy/MachineGroup.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/Economy/PlayerMoneyAccount.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/ClickOutsideHandler.h"
#include "game/Template/SoundManager.h"

namespace KestroGames {

namespace {

void Hide(const ty::Ref<ProductionMenuElement>& panel) {
    if (panel)
        panel->GetObject().SetActive(false);
}

bool Shown(const ty::Ref<ProductionMenuElement>& panel) {
    return panel && panel->GetObject().IsActive();
}

}  // namespace

// Looks the group up on every call instead of keeping a pointer, which would dangle if the
// manager's list were reallocated. A result that is not null also proves that `manager` is set,
// which Unlock and Upgrade rely on.
Unlockable* MachineGroup::Group() const {
    if (!manager || groupIndex >= manager->unlockables.size())
        return nullptr;
    return &manager->unlockables[groupIndex];
}

float MachineGroup::Money() const {
    return player ? player->money : 0.0f;
}

void MachineGroup::OnWake() {
    if (!player)
        player = Player::Instance;
    if (!player)
        ty::Log::Error("Missing references in Unlockable (player)");
    if (!Group())
        ty::Log::Error("machine group '{}': group {} is not in the production manager; its menu does nothing",
                       GetObject().Name(), groupIndex);
    // Wired at once: a group shown by a purchase can be pressed in the same frame.
    Wire();
}

void MachineGroup::OnEnabled() {
    OnMenuOpened.Add(this, [this](MachineGroup* opened) {
        if (opened != this)
            CloseAllMenus();
    });
    ClickOutsideHandler::OnClickOutside.Add(this, [this] { CloseAllMenus(); });
    Player::OnPlayerMoneyChanged.Add(this, [this] { UpdateUpgradeMenu(); });
}

// The handlers capture `this`, and the events are static and outlive it, so each one added in
// OnEnabled has to be removed here.
void MachineGroup::OnDisabled() {
    OnMenuOpened.Remove(this);
    ClickOutsideHandler::OnClickOutside.Remove(this);
    Player::OnPlayerMoneyChanged.Remove(this);
}

void MachineGroup::OnFirstFrame() {
    ShowState();
}

void MachineGroup::Wire() {
    // The mark keeps a second call from adding the handlers twice, which would make one press buy
    // twice.
    if (wired_ || !productionUpgradeMenu)
        return;
    wired_ = true;
    ProductionUpgradeMenu& menu = *productionUpgradeMenu;
    if (menu.unlockUI && menu.unlockUI->button)
        menu.unlockUI->button->onClick.Add(this, [this] { Unlock(); });
    if (menu.upgradeUI && menu.upgradeUI->button)
        menu.upgradeUI->button->onClick.Add(this, [this] { Upgrade(); });
}

void MachineGroup::MouseDown() {
    // Set before the early return, so a press on a group without a menu is marked as well.
    ClickOutsideHandler::objectClickedThisFrame = true;
    Unlockable* group = Group();
    if (!group || !productionUpgradeMenu)
        return;
    const ty::Ref<ProductionMenuElement>& panel =
        group->isUnlocked ? productionUpgradeMenu->upgradeUI : productionUpgradeMenu->unlockUI;
    if (panel) {
        if (!Shown(panel))
            SoundManager::OpenMenu();
        panel->GetObject().SetActive(true);
    }
    // A panel wakes the first time it opens and starts with an empty, hidden bar: draw it now.
    ShowState();
    // Every enabled group hears this; the others close their menus, and this one skips its own
    // call and stays open.
    OnMenuOpened.Raise(this);
}

void MachineGroup::Unlock() {
    Unlockable* group = Group();
    if (!group)
        return;
    PlayerMoneyAccount account(player.Get());
    // A refused purchase ends here, with no sound, no redraw and no event.
    if (!manager->Unlock(groupIndex, account))
        return;
    SoundManager::Upgrade(0);
    if (productionUpgradeMenu)
        Hide(productionUpgradeMenu->unlockUI);
    ShowState();
    OnUnlockableUnlocked.Raise(this);
}

void MachineGroup::Upgrade() {
    if (!Group())
        return;
    PlayerMoneyAccount account(player.Get());
    if (!manager->Upgrade(groupIndex, account))
        return;
    SoundManager::Upgrade(0);
    ShowState();
}

void MachineGroup::CloseAllMenus() {
    if (!productionUpgradeMenu)
        return;
    Hide(productionUpgradeMenu->unlockUI);
    Hide(productionUpgradeMenu->upgradeUI);
}

void MachineGroup::UpdateUpgradeMenu() {
    Unlockable* group = Group();
    if (!group || !productionUpgradeMenu)
        return;
    ProductionUpgradeMenu& menu = *productionUpgradeMenu;
    // Tested before the unlock state, so at the maximum level the money no longer matters.
    if (group->Level() == group->productionSettings.maxLevel)
        menu.PlayerCanUpgrade(false);
    else if (group->isUnlocked)
        menu.UpgradeAvailable(Money());
    else
        menu.UnlockAvailable(Money());
}

// Safe to repeat, as it sets everything from the group's current data and adds nothing up.
void MachineGroup::ShowState() {
    Unlockable* group = Group();
    if (!group)
        return;
    // Stops at the shorter list, so extra objects keep their state and extra machines are simply
    // not shown.
    for (size_t i = 0; i < machineObjects.size() && i < group->production.size(); ++i) {
        if (machineObjects[i])
            machineObjects[i]->SetActive(group->production[i].isUnlocked);
    }
    if (!productionUpgradeMenu)
        return;
    ProductionUpgradeMenu& menu = *productionUpgradeMenu;
    if (menu.unlockSprite)
        menu.unlockSprite->SetActive(!group->isUnlocked);
    const float money = Money();
    if (!group->isUnlocked) {
        menu.SetBasePrice(group->unlockPrice, money);
    } else {
        menu.SetUpgradePrice(group->upgradePrice, money);
        if (Shown(menu.unlockUI))
            Hide(menu.unlockUI);
    }
    // front() needs at least one machine; an empty group keeps its old level, speed and earnings
    // text.
    if (!group->production.empty()) {
        menu.SetLevel(group->Level());
        menu.SetProductionSpeed(group->production.front().spawnTime);
        menu.SetEarnings(group->MainEarnings());
    }
    // With no machine left to switch on the bar is full; without a step it has nothing to count towards.
    bool anyOff = false;
    for (const Production& machine : group->production)
        anyOff = anyOff || !machine.isUnlocked;
    // With newMachineAfterLevel at 0 and a machine still off, the bar is left as it was. Once all
    // machines are on it is set whatever the step is, and a group without machines counts as all
    // on.
    if (menu.upgradeUI && (!anyOff || group->productionSettings.newMachineAfterLevel > 0))
        menu.upgradeUI->SetFillImage(group->barFill);
    if (group->maxLevelShown)
        menu.SetMaxLevel();
    // Comes last, so the buttons are judged after the prices and the level have been set.
    UpdateUpgradeMenu();
}

}  // namespace KestroGames
