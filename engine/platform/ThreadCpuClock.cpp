/*
 * Joins the clock's seconds and nanoseconds into one millisecond figure, or 0 if the read fails.
 */
#include "engine/platform/ThreadCpuClock.h"

#include <ctime>

namespace ty {

double ThreadCpuMilliseconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return 0.0;
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

}  // namespace ty
