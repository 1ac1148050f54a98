/*
 * Passes each call straight to the system and holds the pointer that decides which set of calls is
 * in use. That pointer is shared by the whole process and never null, so Calls() can be
 * dereferenced without a check.
 */
#include "engine/core/FileCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace ty::Files {

namespace {
FileCalls systemCalls;
FileCalls* current = &systemCalls;
}  // namespace

int FileCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileCalls::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int FileCalls::Sync(int fd) {
    return ::fsync(fd);
}

int FileCalls::Close(int fd) {
    return ::close(fd);
}

int FileCalls::Rename(const char* from, const char* to) {
    return std::rename(from, to);
}

int FileCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}

int FileCalls::Unlink(const char* path) {
    return ::unlink(path);
}

FileCalls& Calls() {
    return *current;
}

FileCalls* UseCalls(FileCalls* calls) {
    FileCalls* before = current;
    current = calls ? calls : &systemCalls;
    // The system's own set is reported as nullptr, so the result can be handed back to UseCalls to
    // restore it.
    return before == &systemCalls ? nullptr : before;
}

}  // namespace ty::Files
