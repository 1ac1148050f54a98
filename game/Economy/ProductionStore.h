// ProductionStore: keeps what the player paid for in the machine groups — each group's purchase and each
// machine's level and switch — in the settings store, one set of keys per course level, so a restart
// gives it back. Reapply before the groups are set up; save after every purchase.
//
// Keys (docs/saves.md): "production_v1_<course>_<group>_unlocked" and
// "production_v1_<course>_<group>_<machine>_level" / "..._on". Writes are deferred (a purchase happens
// inside a frame). A stored level below 0 or above the group's last level is refused with a warning.
#pragma once

#include <cstddef>

#include "engine/core/SettingsStore.h"
#include "game/Economy/ProductionManager.h"

namespace KestroGames {

class ProductionStore {
  public:
    ProductionStore(ty::SettingsStore& settings, int courseLevel)
        : settings_(settings), course_(courseLevel) {}

    void Save(const Unlockable& group, size_t groupIndex);
    void SaveAll(const ProductionManager& manager);
    // Gives every group and machine back what is stored for it; what is not stored stays as configured.
    void Restore(ProductionManager& manager);

  private:
    ty::SettingsStore& settings_;
    int course_;
};

}  // namespace KestroGames
