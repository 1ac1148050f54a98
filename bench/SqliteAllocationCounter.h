// SqliteAllocationCounter: routes SQLite's own allocations through a counting allocator, so that
// AllocationCount() sees what the settings store allocates (SQLite does not use operator new). Must run
// before SQLite is first used (sqlite3_initialize), so BenchMain calls it first.
#pragma once

#include <cstdint>

namespace ty::bench {

// True when SQLite accepted the allocator.
bool CountSqliteAllocations();
uint64_t SqliteAllocationCount();

}  // namespace ty::bench
