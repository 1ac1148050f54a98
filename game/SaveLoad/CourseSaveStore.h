// CourseSaveStore: the files of one course level's save — the save itself, its backup (the save as it
// was before the last write) and the bad files kept aside — and the rules that make sure a player's course
// is never lost to a crash, a full disk or a damaged file.
//
// Reading takes the file JsonSaveSystem chooses. A save that cannot be read, is not a course save or
// whose lists differ in length is renamed "<name>.corrupt-<time>" (never overwritten, never deleted) and
// its backup "<name>.bak" is read instead; with no usable backup the course starts from the scene's
// defaults, or from the common prefix of the lists. Every file involved is named in the log. Writing
// replaces the level's own file in one step and keeps the previous content as the backup; a failed write
// leaves both as they were. Paths and buffers are made at Open, so a write allocates nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Files.h"
#include "game/SaveLoad/CourseSaveText.h"

namespace KestroGames {

class CourseSaveStore {
  public:
    // A course save of more than this is refused when read, so a bigger one is never written either.
    static constexpr size_t kMaxBytes = size_t(4) << 20;
    static constexpr const char* kBackupSuffix = ".bak";

    // Aims the store at `extension`'s save of `level` (creating the folder) and clears the temporaries a
    // crash may have left there.
    void Open(const std::string& extension, int level);

    // The course to start from, or nothing when there is no save (or none usable).
    std::optional<CourseSave> Read(const CourseBounds& bounds);

    // Replaces the save with `text`; false (logged) when the old save and backup stay as they were.
    bool Write(std::string_view text);

    bool IsOpen() const { return file_.has_value(); }
    int Level() const { return level_; }
    const std::filesystem::path& File() const;

  private:
    // The course of one file, or nothing; a bad file is kept aside (and then `Read` may use its backup).
    struct Attempt {
        std::optional<CourseSave> save;
        bool lengthsDiffer = false;
    };
    Attempt ReadOne(const std::filesystem::path& path, const CourseBounds& bounds, const char* role);
    void ClearTemporaries(const std::filesystem::path& file);

    std::optional<ty::Files::AtomicTextFile> file_;
    std::string extension_;
    std::filesystem::path folder_;
    int level_ = 0;
    // Set when the save of this level could not be read and could not be kept aside either: writing over
    // it would lose it, so nothing is written this session.
    bool blocked_ = false;
};

}  // namespace KestroGames
