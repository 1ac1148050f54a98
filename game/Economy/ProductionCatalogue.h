// ProductionCatalogue: reads the machine groups of one course from data/production.json (a list of the
// courses, entry i for course i) — each group's numbers and how many machines it holds — into groups ready
// for a ProductionManager, in file order.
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
    // One course's groups, {"groups": [...]}; `source` names the text in messages (the file's path).
    static std::vector<Unlockable> Read(std::string_view text, std::string_view source);
    // Course `course` of a file of five, {"courses": [{"groups": [...]}, ...]}; a course the file does not
    // hold gives no groups and an error.
    static std::vector<Unlockable> ReadCourse(std::string_view text, std::string_view source, int course);
    static std::vector<Unlockable> Load(const std::filesystem::path& file, int course);
};

}  // namespace KestroGames
