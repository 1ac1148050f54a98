/*
 * Appends bytes to one file through a POSIX descriptor and starts it over on request. A negative
 * fd_ means closed, and Append then opens the file by itself. Append does not check the size
 * limit: the caller asks WouldOverflow and calls Rotate first.
 */
#include "engine/services/AnalyticsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace ty {

namespace {
// "logs/events.txt" gives "logs/events.1.txt"; += joins text without adding a separator.
std::filesystem::path OldFileOf(const std::filesystem::path& file) {
    std::filesystem::path old = file.parent_path() / file.stem();
    old += ".1";
    old += file.extension();
    return old;
}
}  // namespace

// path_ is declared before oldPath_, so it already holds the moved name when OldFileOf reads it.
AnalyticsFile::AnalyticsFile(std::filesystem::path file, size_t maxBytes)
    : path_(std::move(file)), oldPath_(OldFileOf(path_)), maxBytes_(maxBytes) {}

AnalyticsFile::~AnalyticsFile() {
    Close();
}

void AnalyticsFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool AnalyticsFile::OpenFile(bool truncate) {
    Close();
    std::error_code ec;
    const std::filesystem::path folder = path_.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            problem_ = "its folder '" + folder.string() + "' cannot be made (" + ec.message() + ")";
            return false;
        }
    }
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    fd_ = ::open(path_.c_str(), flags, 0644);
    if (fd_ < 0) {
        problem_ = std::string("it cannot be opened for writing (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem_ = "it is not a regular file";
        Close();
        return false;
    }
    // What an earlier run left in the file counts toward the limit.
    bytes_ = size_t(info.st_size);
    problem_.clear();
    return true;
}

bool AnalyticsFile::EnsureOpen() {
    return fd_ >= 0 || OpenFile(false);
}

bool AnalyticsFile::Append(const char* data, size_t size) {
    if (!EnsureOpen())
        return false;
    while (size > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            problem_ = std::string("writing failed (") + std::strerror(errno) + ")";
            Close();  // opened afresh next time, in case the file was replaced
            return false;
        }
        data += n;
        size -= size_t(n);
        bytes_ += size_t(n);
    }
    return true;
}

bool AnalyticsFile::Rotate() {
    // Closed first, since an open descriptor would keep writing to the renamed file.
    Close();
    if (std::rename(path_.c_str(), oldPath_.c_str()) != 0) {
        // Without the old file the limit still holds: the current file starts over.
        problem_ = std::string("it could not be renamed to '") + oldPath_.string() + "' (" +
                   std::strerror(errno) + "); it starts over";
        // A successful OpenFile clears problem_, so the rename's reason is saved and put back. The
        // result is false even though the file is open again.
        const std::string kept = problem_;
        const bool opened = OpenFile(true);
        if (opened)
            problem_ = kept;
        return false;
    }
    return OpenFile(true);
}

}  // namespace ty
