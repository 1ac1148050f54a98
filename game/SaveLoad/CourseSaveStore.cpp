/*
 * Opens, reads and writes one level's save with a backup beside it. Open must come first: it sets
 * the paths, and Read and Write give up without them. Read tries the chosen file, then its backup,
 * then the common prefix of a file whose lists differ, while ReadOne moves bad files aside on the
 * way. If that move fails for the level's own file, blocked_ turns writes away until the next
 * Open.
 */
#include "game/SaveLoad/CourseSaveStore.h"

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "game/SaveLoad/JsonSaveSystem.h"

namespace KestroGames {

namespace {

// Appends to the whole name, so "save_3.json" becomes "save_3.json.bak"; replacing the extension
// would lose the ".json".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

}  // namespace

void CourseSaveStore::Open(const std::string& extension, int level) {
    extension_ = extension;
    level_ = level;
    // A block set for an earlier level must not stop writes to this one.
    blocked_ = false;
    JsonSaveSystem::Init(extension);
    const std::filesystem::path own = JsonSaveSystem::SavePath(extension, level);
    file_.emplace(own, WithSuffix(own, kBackupSuffix));
    folder_ = own.parent_path();
    ClearTemporaries(own);
    // The backup's temporaries start with "save_3.json.bak.tmp-", which the pattern for the save
    // itself does not match.
    ClearTemporaries(file_->Backup());
}

const std::filesystem::path& CourseSaveStore::File() const {
    // The return type is a reference, so the empty path used before Open has to outlive the call.
    static const std::filesystem::path none;
    return file_ ? file_->File() : none;
}

void CourseSaveStore::ClearTemporaries(const std::filesystem::path& file) {
    // A write cut short by a crash leaves "<name>.tmp-<process>"; the file itself is whole either way.
    const std::string pattern = file.filename().string() + ".tmp-*";
    for (const ty::Files::FileEntry& stale : ty::Files::ListFiles(file.parent_path(), pattern))
        ty::Files::Remove(stale.path);
}

CourseSaveStore::Attempt CourseSaveStore::ReadOne(const std::filesystem::path& path,
                                                  const CourseBounds& bounds, const char* role) {
    // Returned empty, this means the file is missing or unusable. A save with lengthsDiffer set is
    // only a prefix, which Read holds back until the backup has been tried.
    Attempt attempt;
    const std::optional<std::string> text = ty::Files::ReadText(path, kMaxBytes);
    std::string problem;
    CourseSaveText::ReadResult result;
    if (!text) {
        // A missing file is normal and returns without a log line; one that exists but gives no
        // text is handled as damaged.
        if (!ty::Files::Exists(path))
            return attempt;
        problem = "it cannot be read";
    } else {
        result = CourseSaveText::Read(*text, path.string(), bounds);
        if (result.outcome == CourseSaveText::Outcome::Read) {
            attempt.save = std::move(result.save);
            return attempt;
        }
        problem = result.problem;
    }
    const std::optional<std::filesystem::path> aside = ty::Files::KeepAside(path);
    if (aside) {
        ty::Log::Error("SaveHelper: the {} '{}' is damaged ({}); it is kept as '{}'", role, path.string(),
                       problem, aside->string());
    } else {
        ty::Log::Error(
            "SaveHelper: the {} '{}' is damaged ({}) and could not be kept aside; it is left where it is "
            "and no save will be written over it",
            role, path.string(), problem);
        if (file_ && path == file_->File())
            blocked_ = true;
    }
    // The prefix is handed over although the file has been set aside, so the data stays usable and
    // the original is kept for inspection.
    if (result.outcome == CourseSaveText::Outcome::LengthsDiffer) {
        attempt.lengthsDiffer = true;
        attempt.save = std::move(result.save);
    }
    return attempt;
}

std::optional<CourseSave> CourseSaveStore::Read(const CourseBounds& bounds) {
    if (!file_)
        return std::nullopt;
    const std::optional<std::filesystem::path> chosen = JsonSaveSystem::Choose(extension_, level_);
    if (!chosen)
        return std::nullopt;
    Attempt main = ReadOne(*chosen, bounds, "save");
    if (main.save && !main.lengthsDiffer)
        return main.save;

    // Built from the chosen path, so the backup belongs to the file that was just tried.
    const std::filesystem::path backup = WithSuffix(*chosen, kBackupSuffix);
    Attempt previous = ReadOne(backup, bounds, "backup");
    if (previous.save && !previous.lengthsDiffer) {
        ty::Log::Warning("SaveHelper: the course of level {} starts from the backup '{}' instead of '{}'",
                         level_, backup.string(), chosen->string());
        return previous.save;
    }
    // A whole backup is preferred to a partial save. With 5 ids and 3 positions, at most 3 hazards
    // come back here.
    if (main.lengthsDiffer) {
        ty::Log::Warning(
            "SaveHelper: no usable backup '{}'; the course of level {} starts from the {} hazards "
            "'{}' lists completely",
            backup.string(), level_, main.save->ids.size(), chosen->string());
        return main.save;
    }
    ty::Log::Warning(
        "SaveHelper: no usable backup '{}'; the course of level {} starts as the scene sets it up",
        backup.string(), level_);
    return std::nullopt;
}

bool CourseSaveStore::Write(std::string_view text) {
    if (!file_) {
        ty::Log::Error("SaveHelper: the course save was never opened; nothing is written");
        return false;
    }
    if (blocked_) {
        ty::Log::Error("SaveHelper: '{}' could not be kept aside at load; it is not written over",
                       file_->File().string());
        return false;
    }
    // The limit is 4194304 bytes, and a text of exactly that size is still written.
    if (text.size() > kMaxBytes) {
        ty::Log::Error(
            "SaveHelper: the course save would hold {} bytes, more than the {} a save may have; the "
            "previous save is kept",
            text.size(), kMaxBytes);
        return false;
    }
    // The folder is made again when something removed it while the game ran (a stat allocates nothing).
    struct stat info {};
    if (::stat(folder_.c_str(), &info) != 0)
        JsonSaveSystem::Init(extension_);
    return file_->Write(text, true);
}

}  // namespace KestroGames
