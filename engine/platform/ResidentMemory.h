// ResidentMemory: how much of the process's memory is in RAM right now, for long-run reports.
//
// Read from /proc/self/statm with system calls and a stack buffer, so it allocates nothing and can run
// inside a frame. 0 where the system does not tell (no /proc).
#pragma once

#include <cstdint>

namespace ty {

uint64_t ResidentBytes();

}  // namespace ty
