// ObstacleCatalogue: reads the hazard catalogue file (data/obstacles.json) into ObstacleSettings entries,
// one per kind, in file order, and configures each kind's template from its entry: id, damage, name,
// first price, the back-reference to the entry, and the kind's tuning (Obstacle::ApplyTuning).
//
// An entry that cannot be used — not an object, an unknown or repeated kind, a repeated id, a missing or
// wrong number, a price, damage, multiplier or id outside its range, no registered template or a template
// without an Obstacle — is named in the log with what is wrong and skipped; the others are read as usual.
// A tuning value outside its range (ObstacleTuningRanges) keeps the template's value with a warning; tuning
// keys that the kind does not read are reported too. Fields are read through JsonFields (docs/data-files.md).
// Depends on nlohmann-json, ObstacleTemplates and Obstacle.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "game/Course/ObstacleSettings.h"

namespace KestroGames::Tumbleyard {

class ObstacleTemplates;

using ObstacleCatalogueEntries = std::vector<std::shared_ptr<const ObstacleSettings>>;

class ObstacleCatalogue {
  public:
    // `source` names the text in messages (the file's path).
    static ObstacleCatalogueEntries Read(std::string_view text, std::string_view source,
                                         const ObstacleTemplates& templates);
    // A missing or unreadable file gives an empty catalogue and an error in the log.
    static ObstacleCatalogueEntries Load(const std::filesystem::path& file,
                                         const ObstacleTemplates& templates);
};

}  // namespace KestroGames::Tumbleyard
