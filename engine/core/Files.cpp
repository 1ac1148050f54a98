/*
 * Finds the data folder and reads, writes, sets aside and lists files. A write goes to a temporary
 * file that is synced and then renamed over the target, so a reader finds either the old text or
 * the new one, never a mixture. Writing, linking and renaming go through Calls(), where a test can
 * make a step fail; reading, listing and Remove go straight to the system.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/FileCalls.h"
#include "engine/core/Log.h"

namespace ty::Files {

namespace {

std::atomic<bool> failNextBeforeRename{false};

// A variable set to an empty string counts as unset, so ResolveDataFolder moves on to its next
// source.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string(value);
}

std::string ErrnoText(int error) {
    return std::system_category().message(error);
}

// open(2) retried on EINTR; -1 with errno set on failure.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The same retry through the replaceable calls, for the write path.
int OpenRetrying(FileCalls& calls, const char* path, int flags, mode_t mode) {
    int fd;
    do {
        fd = calls.Open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Stamps in this form sort by time when sorted as text.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// One write may take fewer bytes than asked, so the loop continues where it stopped: if 4 of 10
// bytes were taken, data moves on by 4 and 6 are left. Empty text succeeds without a call. After a
// failure errno holds the cause.
bool WriteAll(FileCalls& calls, int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = calls.Write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            // No progress and no reason: stop instead of spinning.
            errno = EIO;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

}  // namespace

// The first usable source wins. The command line and TUMBLEYARD_DATA_DIR name the folder itself,
// while XDG_DATA_HOME and HOME are bases to which the game's own folder is appended. Nothing is
// created here.
std::filesystem::path ResolveDataFolder(std::optional<std::string> commandLineOverride) {
    if (commandLineOverride && !commandLineOverride->empty()) {
        return std::filesystem::path(*commandLineOverride);
    }
    if (auto fromEnvironment = Environment("TUMBLEYARD_DATA_DIR")) {
        return std::filesystem::path(*fromEnvironment);
    }
    if (auto xdg = Environment("XDG_DATA_HOME")) {
        std::filesystem::path base(*xdg);
        // The XDG rules say a relative path here is invalid and must be ignored.
        if (base.is_absolute()) {
            return base / "Tumbleyard";
        }
        Log::Warning("Files: XDG_DATA_HOME '{}' is not an absolute path; ignored", *xdg);
    }
    if (auto home = Environment("HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "Tumbleyard";
    }
    Log::Warning(
        "Files: none of TUMBLEYARD_DATA_DIR, XDG_DATA_HOME, HOME is set; keeping data in ./Tumbleyard");
    return std::filesystem::path("Tumbleyard");
}

bool CreateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The disk decides, not ec, so a folder that already existed counts as success.
    if (std::filesystem::is_directory(folder)) {
        return true;
    }
    Log::Error("Files: cannot create folder '{}': {}", folder.string(),
               ec ? ec.message() : std::string("something else is at that path"));
    return false;
}

// A missing file gives nullopt silently; other failures give it with a log line. An empty file
// gives an empty string, so callers can tell the two apart.
std::optional<std::string> ReadText(const std::filesystem::path& file, size_t maxBytes) {
    // Not blocking on open: a FIFO put in place of a file would otherwise hold the game until a writer came.
    int fd = OpenRetrying(file.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        // A file that is not there yet is the normal first run, not an error.
        if (errno != ENOENT) {
            Log::Error("Files: cannot open '{}' for reading: {}", file.string(), ErrnoText(errno));
        }
        return std::nullopt;
    }
    struct stat info {};
    // Checking the open descriptor rather than the path means the check concerns the very file
    // that is read below, even if the name is given to another file meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Log::Error("Files: '{}' is not a regular file (a folder, a device or a pipe); it is not read",
                   file.string());
        ::close(fd);
        return std::nullopt;
    }
    // A file of exactly maxBytes is still accepted.
    if (uint64_t(info.st_size) > maxBytes) {
        Log::Error("Files: '{}' holds {} bytes, more than the {} a file of the game may have; it is not read",
                   file.string(), uint64_t(info.st_size), maxBytes);
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Log::Error("Files: cannot read '{}': {}", file.string(), ErrnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, size_t(got));
        // The file grew while it was read.
        if (text.size() > maxBytes) {
            // Checking after each piece bounds the memory used: text never passes the limit by
            // more than one buffer.
            Log::Error("Files: '{}' grew past the {} bytes a file of the game may have; it is not read",
                       file.string(), maxBytes);
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

bool WriteTextAtomic(const std::filesystem::path& file, std::string_view text) {
    return AtomicTextFile(file).Write(text, false);
}

// The temporary names sit beside their targets because a rename cannot cross file systems. The
// process id keeps two running processes from writing into the same temporary file.
AtomicTextFile::AtomicTextFile(std::filesystem::path file, std::filesystem::path backup)
    : file_(std::move(file)), backup_(std::move(backup)) {
    const std::string suffix = ".tmp-" + std::to_string(::getpid());
    temporary_ = file_;
    temporary_ += suffix;
    if (!backup_.empty()) {
        backupTemporary_ = backup_;
        backupTemporary_ += suffix;
    }
    // A bare file name has an empty parent path, which could not be opened for the folder sync.
    folder_ = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
}

// The order of steps carries the guarantee: finish and sync the new text, give the old content a
// second name, rename the new text into place, then rename the backup. A failure before the first
// rename leaves the file and the older backup as they were. After it the write counts as done, and
// later trouble is only a warning.
bool AtomicTextFile::Write(std::string_view text, bool keepPrevious) {
    FileCalls& calls = Calls();
    const bool withBackup = keepPrevious && !backup_.empty();
    bool backupMade = false;

    // Cleans up after a step that failed before the rename. The error is handed over as a value
    // because Close and Unlink may change errno.
    auto fail = [&](const char* step, int error, int fd) {
        if (fd >= 0) {
            calls.Close(fd);
        }
        calls.Unlink(temporary_.c_str());
        if (backupMade) {
            calls.Unlink(backupTemporary_.c_str());
        }
        Log::Error("Files: could not write '{}' ({} failed: {}); the previous content is kept",
                   file_.string(), step, ErrnoText(error));
        return false;
    };

    int fd = OpenRetrying(calls, temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        int error = errno;
        Log::Error("Files: could not write '{}' (creating '{}' failed: {}); the previous content is kept",
                   file_.string(), temporary_.string(), ErrnoText(error));
        return false;
    }
    if (!WriteAll(calls, fd, text)) {
        return fail("write", errno, fd);
    }
    // Without this sync, a power cut after the rename could leave the file's name on incomplete
    // content.
    if (calls.Sync(fd) != 0) {
        return fail("fsync", errno, fd);
    }
    if (calls.Close(fd) != 0) {
        // Passing -1 prevents a second close, which could hit an unrelated file that was given the
        // same number.
        return fail("close", errno, -1);
    }
    if (withBackup) {
        // A second name for the current content: after the rename below it is all that is left of it.
        calls.Unlink(backupTemporary_.c_str());
        // A link fails if its new name exists, hence the removal of any leftover first. ENOENT
        // means there is no previous file, as on a first write, and the write goes on without a
        // backup.
        if (calls.Link(file_.c_str(), backupTemporary_.c_str()) == 0) {
            backupMade = true;
        } else if (errno != ENOENT) {
            if (!CopyCurrentToBackupTemporary()) {
                return fail("keeping the previous content", errno, -1);
            }
            backupMade = true;
        }
    }
    if (failNextBeforeRename.exchange(false)) {
        return fail("rename (interrupted for a test)", EINTR, -1);
    }
    if (calls.Rename(temporary_.c_str(), file_.c_str()) != 0) {
        return fail("rename", errno, -1);
    }
    // The new text is already in place, so a failure here must not be reported as a failed write.
    if (backupMade && calls.Rename(backupTemporary_.c_str(), backup_.c_str()) != 0) {
        int error = errno;
        calls.Unlink(backupTemporary_.c_str());
        Log::Warning(
            "Files: wrote '{}' but could not keep its previous content as '{}' ({}); the older "
            "backup stays",
            file_.string(), backup_.string(), ErrnoText(error));
    }
    // The renames live in the folder's entry list; sync it so the new names survive a power cut.
    int folderFd = OpenRetrying(calls, folder_.c_str(), O_RDONLY | O_DIRECTORY, 0);
    if (folderFd < 0 || calls.Sync(folderFd) != 0) {
        Log::Warning("Files: wrote '{}' but could not sync its folder: {}", file_.string(), ErrnoText(errno));
    }
    if (folderFd >= 0) {
        calls.Close(folderFd);
    }
    return true;
}

// On failure errno is left describing the cause, because Write puts it in its log line.
bool AtomicTextFile::CopyCurrentToBackupTemporary() {
    // Only where the file system has no hard links; rare enough that the read may allocate.
    const std::optional<std::string> current = ReadText(file_);
    if (!current) {
        // ReadText has logged the cause itself, and errno may have changed since, so a general I/O
        // error is reported.
        errno = EIO;
        return false;
    }
    FileCalls& calls = Calls();
    int fd = OpenRetrying(calls, backupTemporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return false;
    }
    if (!WriteAll(calls, fd, *current) || calls.Sync(fd) != 0) {
        int error = errno;
        calls.Close(fd);
        calls.Unlink(backupTemporary_.c_str());
        errno = error;
        return false;
    }
    if (calls.Close(fd) != 0) {
        int error = errno;
        calls.Unlink(backupTemporary_.c_str());
        errno = error;
        return false;
    }
    return true;
}

// Moves the file to a time-stamped name beside it and returns that name. If the name is taken, as
// when two files are kept within one second, the suffixes -2, -3 and so on are tried.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file) {
    FileCalls& calls = Calls();
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::string aside = base;
    for (int n = 2; n < 1000; ++n) {
        // A link never replaces an existing name, so an earlier kept file is never overwritten.
        if (calls.Link(file.c_str(), aside.c_str()) == 0) {
            // Link and unlink together make the move. If the unlink fails, the content is
            // reachable under both names and the call still succeeds.
            if (calls.Unlink(file.c_str()) != 0) {
                Log::Warning("Files: kept '{}' as '{}' but could not remove the old name: {}", file.string(),
                             aside, ErrnoText(errno));
            }
            return std::filesystem::path(aside);
        }
        if (errno == EEXIST) {
            aside = base + "-" + std::to_string(n);
            continue;
        }
        if (errno == ENOENT) {
            break;
        }
        // No hard links here (or a folder in the way): a rename to a name nothing holds does the same.
        if (!Exists(aside) && calls.Rename(file.c_str(), aside.c_str()) == 0) {
            return std::filesystem::path(aside);
        }
        break;
    }
    Log::Error("Files: could not keep '{}' aside as '{}': {}", file.string(), aside, ErrnoText(errno));
    return std::nullopt;
}

// A '*' stands for any run of characters, including none; every other character matches only
// itself, and the whole name must be used up.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point: the last '*' seen and where it started matching.
    size_t n = 0;
    size_t p = 0;
    size_t starAt = std::string_view::npos;
    size_t starMatch = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starMatch = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // Lets the last star swallow one more character and retries the rest. With name "aab"
            // and pattern "*ab", the star first takes nothing and 'b' fails against the second
            // 'a'; the star then takes the first 'a', and "ab" matches.
            p = starAt + 1;
            n = ++starMatch;
        } else {
            return false;
        }
    }
    // Stars left over can match nothing, so "a" fits "a**".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Looks only at the folder itself, not at its subfolders. A missing folder gives an empty list
// without an error.
std::vector<FileEntry> ListFiles(const std::filesystem::path& folder, std::string_view pattern) {
    std::vector<FileEntry> entries;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory) {
            Log::Error("Files: cannot list '{}': {}", folder.string(), ec.message());
        }
        return entries;
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops and ec tells
    // an error from a normal finish.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) {
            continue;
        }
        std::string name = it->path().filename().string();
        if (!MatchesPattern(name, pattern)) {
            continue;
        }
        auto lastWrite = it->last_write_time(entryError);
        if (entryError) {
            // Removed between the listing and the look; it is not there any more.
            continue;
        }
        entries.push_back({it->path(), std::move(name), lastWrite});
    }
    if (ec) {
        Log::Error("Files: listing '{}' stopped early: {}", folder.string(), ec.message());
    }
    // Directory order is unspecified; sorting by name makes the result repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return entries;
}

// An error during the lookup also counts as not existing.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A path that is already gone counts as removed, since the library reports no error for it.
bool Remove(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
        Log::Error("Files: cannot remove '{}': {}", path.string(), ec.message());
        return false;
    }
    return true;
}

// The flag stays set until a write reaches its rename step, which clears it; a write that fails
// earlier does not use it up.
void testing::FailNextWriteBeforeRename() {
    failNextBeforeRename.store(true);
}

}  // namespace ty::Files
