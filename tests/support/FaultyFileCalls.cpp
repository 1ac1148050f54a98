/*
 * Counts the calls of one chosen kind and makes the chosen ones return -1 with errno set, without
 * reaching the system. The constructor installs the object and the destructor puts back the calls
 * it replaced, so nested objects must end in reverse order of their making.
 */
#include "support/FaultyFileCalls.h"

namespace ty::testing {

FaultyFileCalls::FaultyFileCalls(Step step, int nth, int error, bool repeat)
    : step_(step), nth_(nth), error_(error), repeat_(repeat) {
    before_ = Files::UseCalls(this);
}

FaultyFileCalls::~FaultyFileCalls() {
    Files::UseCalls(before_);
}

bool FaultyFileCalls::Fails(Step step) {
    if (step != step_)
        return false;
    // Only calls of the chosen kind count. With nth 2, the first passes and the second fails; the
    // third fails only with repeat set.
    ++seen_;
    if (seen_ == nth_ || (repeat_ && seen_ > nth_)) {
        ++failures_;
        // Callers see what a failed system call would leave: -1 and this error number.
        errno = error_;
        return true;
    }
    return false;
}

int FaultyFileCalls::Open(const char* path, int flags, mode_t mode) {
    return Fails(Step::Open) ? -1 : FileCalls::Open(path, flags, mode);
}

ssize_t FaultyFileCalls::Write(int fd, const void* data, size_t size) {
    return Fails(Step::Write) ? -1 : FileCalls::Write(fd, data, size);
}

int FaultyFileCalls::Sync(int fd) {
    return Fails(Step::Sync) ? -1 : FileCalls::Sync(fd);
}

int FaultyFileCalls::Rename(const char* from, const char* to) {
    return Fails(Step::Rename) ? -1 : FileCalls::Rename(from, to);
}

int FaultyFileCalls::Link(const char* from, const char* to) {
    return Fails(Step::Link) ? -1 : FileCalls::Link(from, to);
}

const char* StepName(FaultyFileCalls::Step step) {
    switch (step) {
        case FaultyFileCalls::Step::Open:
            return "open";
        case FaultyFileCalls::Step::Write:
            return "write";
        case FaultyFileCalls::Step::Sync:
            return "fsync";
        case FaultyFileCalls::Step::Rename:
            return "rename";
        case FaultyFileCalls::Step::Link:
            return "link";
    }
    return "?";
}

}  // namespace ty::testing
