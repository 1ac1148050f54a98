// UpgradeCatalogue: reads one course's upgrade entries out of data/upgrades.json, in file order (the
// order the menu shows them and the order purchases are kept under).
//
// The file holds {"courses": [ {"upgrades": [ ... ]}, ... ]}, entry i for course i. Fields are read
// through JsonFields (ranges in docs/data-files.md): a field that does not fit keeps its default with a
// warning; an entry that is not an object, names an unknown type or machine kind is skipped with an error.
// A missing or unreadable file, or a course the file does not list, gives no entries and an error.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "game/Economy/ScriptableUpgradeOption.h"
#include "game/Economy/UpgradeStore.h"

namespace KestroGames {

class UpgradeCatalogue {
  public:
    static constexpr size_t kMaxEntries = UpgradeStore::kMaxEntries;
    // `source` names the text in messages (the file's path).
    static std::vector<ScriptableUpgradeOption> Read(std::string_view text, std::string_view source,
                                                     int course);
    static std::vector<ScriptableUpgradeOption> Load(const std::filesystem::path& file, int course);
};

}  // namespace KestroGames
