/*
 * Holds the course's groups and passes set-up, upgrades and purchases on to them, with a flat list
 * of machines for unlocking one after another. SetUp comes first, as CanUnlock and UnlockNext see
 * only what SetProductions has listed. Successful purchases go to the store when there is one.
 */
#include "game/Economy/ProductionManager.h"

#include "game/Economy/ProductionStore.h"
#include "game/Template/SoundManager.h"

namespace KestroGames {

void ProductionManager::OnWake() {
    Instance = this;
}

void ProductionManager::SetUp() {
    // Restoring comes first so that Setup and the listing work from the saved levels and switches.
    if (store != nullptr)
        store->Restore(*this);
    for (Unlockable& group : unlockables)
        group.Setup();
    SetProductions();
}

void ProductionManager::SetProductions() {
    const bool firstUnlocked = !unlockables.empty() && unlockables.front().isUnlocked;
    // The list holds raw pointers into each group's production vector. Adding groups or resizing
    // those vectors afterwards can leave them dangling until this runs again.
    currentProductions.clear();
    for (size_t i = 0; i < unlockables.size(); ++i) {
        Unlockable& group = unlockables[i];
        group.SetProgressBar();
        group.visible = i == 0 || group.isUnlocked || firstUnlocked;
        for (Production& machine : group.production)
            currentProductions.push_back(&machine);
    }
}

void ProductionManager::SetEarnings() {
    for (Unlockable& group : unlockables)
        group.SetLevelAndSettings();
}

void ProductionManager::UpgradeProductionMultiplier(ProductionType type, float multiplier) {
    for (Unlockable& group : unlockables) {
        if (group.productionType == type)
            group.UpgradeEarningsMultiplier(multiplier);
    }
}

void ProductionManager::UpgradeProductionSpeed(ProductionType type, float value) {
    for (Unlockable& group : unlockables) {
        if (group.productionType == type)
            group.UpgradeSpeed(value);
    }
}

bool ProductionManager::CanUnlock() const {
    for (const Production* machine : currentProductions) {
        if (!machine->isUnlocked)
            return true;
    }
    return false;
}

void ProductionManager::UnlockNext() {
    for (Production* machine : currentProductions) {
        if (!machine->isUnlocked) {
            machine->Unlock();
            // The flat list doesn't tell which group the machine belongs to, so every group is
            // saved.
            if (store != nullptr)
                store->SaveAll(*this);
            return;
        }
    }
}

float ProductionManager::EarningsForType(ProductionType type) {
    for (Unlockable& group : unlockables) {
        // The kind is taken from the group's first machine; a group without machines is passed
        // over, which also keeps front() valid.
        if (!group.production.empty() && group.production.front().productionType == type)
            return group.MainEarnings();
    }
    return 0.0f;
}

void ProductionManager::EarnMoney(MoneyAccount& account, float amount) {
    SoundManager::EarnMoney();
    // The balance is read on both sides because the account applies the bonus itself: if 10 is
    // doubled, watchers are told 20.
    const float before = account.Money();
    account.ChangeMoney(amount, true);
    OnMachinePaid.Raise(account.Money() - before);
}

bool ProductionManager::Unlock(size_t index, MoneyAccount& account) {
    // The index is tested first, and a refused purchase returns before anything is saved or shown.
    if (index >= unlockables.size() || !unlockables[index].Unlock(account))
        return false;
    if (store != nullptr)
        store->Save(unlockables[index], index);
    OnUnlockableUnlocked();
    return true;
}

bool ProductionManager::Upgrade(size_t index, MoneyAccount& account) {
    if (index >= unlockables.size() || !unlockables[index].Upgrade(account))
        return false;
    if (store != nullptr)
        store->Save(unlockables[index], index);
    return true;
}

void ProductionManager::OnUnlockableUnlocked() {
    for (size_t i = 1; i < unlockables.size(); ++i)
        unlockables[i].visible = true;
}

}  // namespace KestroGames
