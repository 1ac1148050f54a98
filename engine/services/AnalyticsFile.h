// AnalyticsFile: the file analytics lines are appended to, kept under a size limit by rotation.
//
// The file is opened for appending (its folder made when missing) and stays open. When what is about to
// be written would take it past `maxBytes`, the caller rotates it: the file becomes "<stem>.1<extension>"
// (replacing the one kept before) and a new file starts, so at most one old file is kept. Writes go
// straight to the file descriptor (no stdio buffer of its own), so what Append wrote is in the file.
// Opening and rotating allocate (paths, the folder); appending does not. Depends on POSIX file calls.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace ty {

class AnalyticsFile {
  public:
    AnalyticsFile(std::filesystem::path file, size_t maxBytes);
    ~AnalyticsFile();
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    // True when the file is open for appending; otherwise Problem() says why.
    bool EnsureOpen();
    bool IsOpen() const { return fd_ >= 0; }
    // Writes every byte (false on an error, with Problem() set).
    bool Append(const char* data, size_t size);
    // True when `size` more bytes would take a file that holds something past the limit.
    bool WouldOverflow(size_t size) const { return bytes_ > 0 && bytes_ + size > maxBytes_; }
    // Keeps the current file as the old one and starts a new one.
    bool Rotate();
    void Close();

    size_t Bytes() const { return bytes_; }
    size_t MaxBytes() const { return maxBytes_; }
    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& OldPath() const { return oldPath_; }
    const std::string& Problem() const { return problem_; }

  private:
    bool OpenFile(bool truncate);

    std::filesystem::path path_;
    std::filesystem::path oldPath_;
    size_t maxBytes_;
    size_t bytes_ = 0;
    int fd_ = -1;
    std::string problem_;
};

}  // namespace ty
