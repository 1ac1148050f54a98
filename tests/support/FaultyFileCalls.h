// FaultyFileCalls: file calls that fail on cue, for tests of what a full disk or an I/O error does to the
// player's files. While one lives it is the file layer's calls; the chosen call fails with the chosen
// error each time its count comes round (the nth call of that kind from the start, and every later one
// when `repeat` is set); every other call goes to the system.
#pragma once

#include <cerrno>

#include "engine/core/FileCalls.h"

namespace ty::testing {

class FaultyFileCalls : public Files::FileCalls {
  public:
    enum class Step { Open, Write, Sync, Rename, Link };

    FaultyFileCalls(Step step, int nth, int error, bool repeat = false);
    ~FaultyFileCalls() override;
    FaultyFileCalls(const FaultyFileCalls&) = delete;
    FaultyFileCalls& operator=(const FaultyFileCalls&) = delete;

    int Failures() const { return failures_; }

    int Open(const char* path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int Sync(int fd) override;
    int Rename(const char* from, const char* to) override;
    int Link(const char* from, const char* to) override;

  private:
    // True when this call of `step` is to fail (errno set).
    bool Fails(Step step);

    Step step_;
    int nth_;
    int error_;
    bool repeat_;
    int seen_ = 0;
    int failures_ = 0;
    Files::FileCalls* before_ = nullptr;
};

const char* StepName(FaultyFileCalls::Step step);

}  // namespace ty::testing
