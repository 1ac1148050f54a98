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
