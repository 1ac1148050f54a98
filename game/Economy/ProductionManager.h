// ProductionManager: owns the course's machine groups in their configured order (group 0 is always
// shown), lists every machine for the course progression, answers earnings by kind and pays money in.
//
// Buying a group shows every later group at once. Groups are added before SetProductions(), never during
// play; currentProductions is filled once there, so reading it later allocates nothing. A course scene holds
// one on an object of its own; the last one to wake is Instance. It works as well on no object (tests).
#pragma once

#include "engine/core/Event.h"

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Economy/MoneyAccount.h"
#include "game/Economy/Unlockable.h"

namespace KestroGames {

class ProductionStore;

class ProductionManager : public ty::Component {
  public:
    static inline ty::Ref<ProductionManager> Instance;

    // Where purchases are kept across restarts; none in a scene that keeps nothing.
    ProductionStore* store = nullptr;
    // Keeps `store` alive when the manager owns it (a course scene's manager does).
    std::shared_ptr<ProductionStore> ownedStore;
    std::vector<Unlockable> unlockables;
    std::vector<Production*> currentProductions;  // every group's machines in group order

    // Gives back what the store holds, Setup() on every group, then SetProductions().
    void SetUp();
    // Advances every group's bar, lists the machines and shows the groups that may be seen.
    void SetProductions();
    void SetEarnings();
    void UpgradeProductionMultiplier(ProductionType type, float multiplier);
    void UpgradeProductionSpeed(ProductionType type, float value);
    // True while some listed machine is still off.
    bool CanUnlock() const;
    // Switches on the first listed machine that is off.
    void UnlockNext();
    // Main machine's earnings with its multiplier of the first group of that kind; 0 when none is.
    float EarningsForType(ProductionType type);
    // Pays `amount` in with the earn-money sound; the double-income bonus applies.
    static void EarnMoney(MoneyAccount& account, float amount);
    // What a machine payment put in the wallet (after the double-income bonus), so a watcher can tell
    // machine income from the figure's coins.
    static inline ty::Event<float> OnMachinePaid;

    // Buys group `index` and, when bought, shows every group from index 1 on. Both keep a purchase.
    bool Unlock(size_t index, MoneyAccount& account);
    bool Upgrade(size_t index, MoneyAccount& account);
    void OnUnlockableUnlocked();

    void OnWake() override;
};

}  // namespace KestroGames
