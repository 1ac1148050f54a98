// JsonSaveSystem: the static file store for the game's JSON texts (course saves, position records).
//
// A save's path is plain text concatenation: SAVE_FOLDER() + extension + "save_" + number + ".json"; the
// extension is a folder part chosen by the caller ("/KestroGamesSave/" for course saves). SAVE_FOLDER is
// the running engine's persistent data folder, read at every use so a fresh engine (a test, a restart)
// never writes into an old one's folder. Writes replace the file atomically. Load reads the regular file
// named exactly "save_" + number + ".json" (Choose names it): "save_11.json" is never level 1's, nor
// "old_save_1.json" nor "save_01.json". Course saves are written through
// CourseSaveStore, which adds the backup and the handling of damaged files (docs/saves.md).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Files.h"

namespace KestroGames {

class JsonSaveSystem {
  public:
    JsonSaveSystem() = delete;

    static std::string SAVE_FOLDER();
    // "save_" + number + ".json".
    static std::string SaveFileName(int saveNumber);
    static std::string SavePath(const std::string& extension, int saveNumber);

    // Creates SAVE_FOLDER() + extension when missing; false (logged) if it cannot be made.
    static bool Init(const std::string& extension);
    // Init, then replaces the save file of `saveNumber` with `saveString`; false (logged, old file kept)
    // on failure.
    static bool Save(const std::string& saveString, const std::string& extension, int saveNumber);
    // The text of the save of `saveNumber`, or nothing when there is none.
    static std::optional<std::string> Load(const std::string& extension, int saveNumber,
                                           size_t maxBytes = ty::Files::kMaxReadBytes);
    // Init, then the path Load reads: the regular file SaveFileName(saveNumber) in the folder, or nothing.
    static std::optional<std::filesystem::path> Choose(const std::string& extension, int saveNumber);
};

}  // namespace KestroGames
