// UpgradeStore: keeps which upgrades the player bought, and in what order, in the settings store, one set
// of keys per course level, so a restart gives every purchase back. The order matters: two upgrades of the
// same kind and type replace each other, so the one bought last must be applied last again.
//
// Key (docs/saves.md): "upgrades_v1_<course>_<entry>_bought" = the purchase's place in the order (1, 2, …),
// absent while not bought. Entries are counted in catalogue order. Writes are deferred (a purchase happens
// inside a frame). A stored place below 1 is refused with a warning.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/SettingsStore.h"

namespace KestroGames {

class UpgradeStore {
  public:
    // The most entries a catalogue holds (UpgradeCatalogue reads no more).
    static constexpr size_t kMaxEntries = 64;

    UpgradeStore(ty::SettingsStore& settings, int courseLevel) : settings_(settings), course_(courseLevel) {}

    // Entries of a catalogue of `count` bought on this course level, in the order they were bought.
    std::vector<size_t> BoughtInOrder(size_t count);
    // Keeps entry `index` as bought after every purchase made so far.
    void SaveBought(size_t index);

  private:
    ty::SettingsStore& settings_;
    int course_;
    int lastPlace_ = -1;  // the highest stored place, read once
};

}  // namespace KestroGames
