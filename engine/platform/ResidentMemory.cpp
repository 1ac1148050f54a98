/*
 * Takes the second number of the kernel's page counts and scales it to bytes, giving 0 on any
 * failed step.
 */
#include "engine/platform/ResidentMemory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace ty {

uint64_t ResidentBytes() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128];
    // One byte stays free for the terminator that strtoull needs.
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return 0;
    text[got] = '\0';
    // "size resident shared ...", in pages.
    char* end = nullptr;
    // Parsed only to move end past the first number.
    std::strtoull(text, &end, 10);
    const unsigned long long pages = std::strtoull(end, nullptr, 10);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
}

}  // namespace ty
