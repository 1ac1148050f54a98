// Files: where the game keeps its data, and the few file operations it needs.
//
// Text is written atomically: into a temporary file next to the target, flushed and synced, then renamed
// over it, so a crash or power cut leaves either the old file or the new one, never half of either.
// Failures are logged with the path and the system's reason and reported as false / nullopt; nothing
// here throws. Writes to one file must come from one thread (the temporary is named after the process).
// Depends on POSIX file calls and Log.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ty::Files {

// The first that is set and non-empty: the command-line override, $TUMBLEYARD_DATA_DIR,
// $XDG_DATA_HOME/Tumbleyard (absolute paths only), $HOME/.local/share/Tumbleyard, ./Tumbleyard.
// Does not create the folder.
std::filesystem::path ResolveDataFolder(std::optional<std::string> commandLineOverride);

// Creates the folder and its parents; true if it is a folder afterwards.
bool CreateFolder(const std::filesystem::path& folder);

// The most any file of the game may hold; loaders of small files pass less.
inline constexpr size_t kMaxReadBytes = size_t(16) << 20;

// The whole file, or nullopt if it is missing (quietly), unreadable, not a regular file (a folder, a
// device such as /dev/zero, a FIFO — never waited on) or larger than `maxBytes` (each logged).
std::optional<std::string> ReadText(const std::filesystem::path& file, size_t maxBytes = kMaxReadBytes);

// Replaces the file's content in one step. On failure the old file is left whole and no temporary stays.
// The folder must exist.
bool WriteTextAtomic(const std::filesystem::path& file, std::string_view text);

// One file that is replaced again and again, each time in one step (temporary file, write, fsync, rename,
// fsync of the folder), optionally keeping the content it had before each write at `backup`. Its paths
// are built once, so a write allocates nothing (only a failure's log line does).
//
// Order of a write with a backup: the new text is written and synced into the temporary; a second name
// is linked to the current file; the temporary is renamed over the file; the second name is renamed over
// the backup. A failure anywhere before the file's rename leaves the file and the backup as they were; a
// failure of the backup's rename leaves the new file and the older backup (logged, the write counts).
// Where the file system has no hard links the current file is copied instead.
class AtomicTextFile {
  public:
    explicit AtomicTextFile(std::filesystem::path file, std::filesystem::path backup = {});

    // False (logged with the path, the step and the system's reason) when the file keeps its old content.
    // `keepPrevious` asks for the backup; without it, or with no backup path, the backup is left alone.
    bool Write(std::string_view text, bool keepPrevious = true);

    const std::filesystem::path& File() const { return file_; }
    const std::filesystem::path& Backup() const { return backup_; }

  private:
    bool CopyCurrentToBackupTemporary();

    std::filesystem::path file_;
    std::filesystem::path backup_;
    std::filesystem::path temporary_;
    std::filesystem::path backupTemporary_;
    std::filesystem::path folder_;
};

// Renames a file that cannot be used to "<name>.corrupt-<UTC time>" beside it (with "-2", "-3", ... when
// that name is taken), never over another file, so it can be looked at later and is never lost. The new
// path, or nullopt (logged) when it could not be moved.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file);

struct FileEntry {
    std::filesystem::path path;
    std::string name;
    std::filesystem::file_time_type lastWrite;
};

// Regular files directly in `folder` whose whole name matches `pattern`, where '*' stands for any run of
// characters (none included) and every other character for itself. Sorted by name. A missing folder gives
// an empty list.
std::vector<FileEntry> ListFiles(const std::filesystem::path& folder, std::string_view pattern);

// The matching rule ListFiles uses.
bool MatchesPattern(std::string_view name, std::string_view pattern);

bool Exists(const std::filesystem::path& path);

// Removes a file or an empty folder; true if nothing is at the path afterwards.
bool Remove(const std::filesystem::path& path);

namespace testing {
// The next WriteTextAtomic stops just before its rename, as a crash there would, and returns false.
void FailNextWriteBeforeRename();
}  // namespace testing

}  // namespace ty::Files
