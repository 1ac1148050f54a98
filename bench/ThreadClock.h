// ThreadClock: the processor time of the calling thread, as a std::chrono clock. The benchmarks time their
// steps with it because this machine is shared: wall time would count the turns of other processes.
#pragma once

#include <time.h>

#include <chrono>

namespace ty::bench {

struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
    }
};

}  // namespace ty::bench
