// FileCalls: the few system calls through which Files writes, renames and links, gathered in one
// replaceable object so that a test can make any of them fail on cue (a full disk, an I/O error) and
// check that nothing the player made is lost. The game never replaces them.
//
// Each call behaves as its POSIX namesake: -1 with errno set on failure. Depends on POSIX only.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace ty::Files {

class FileCalls {
  public:
    virtual ~FileCalls() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Link(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

// The calls Files uses now: the system's unless a test put others in.
FileCalls& Calls();

// Puts `calls` in for every later file operation (nullptr: the system's again) and gives back the ones
// used before. The caller keeps `calls` alive while it is in.
FileCalls* UseCalls(FileCalls* calls);

}  // namespace ty::Files
