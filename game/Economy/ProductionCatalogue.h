// ProductionCatalogue: reads the machine groups of a course (data/production.json) — each group's numbers
// and how many machines it holds — into groups ready for a ProductionManager, in file order.
//
// Fields are read through JsonFields (ranges in docs/data-files.md): a field that does not fit keeps its
// default with a warning; an entry that is not an object or names an unknown kind is skipped with an
// error. A missing or unreadable file gives no groups and an error. Depends on nlohmann-json.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "game/Economy/Unlockable.h"

namespace KestroGames {

class ProductionCatalogue {
  public:
    static constexpr int kMaxMachines = 32;
    // `source` names the text in messages (the file's path).
    static std::vector<Unlockable> Read(std::string_view text, std::string_view source);
    static std::vector<Unlockable> Load(const std::filesystem::path& file);
};

}  // namespace KestroGames
