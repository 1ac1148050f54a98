// AllocationCounter: counts heap allocations made through the global operator new in the benchmark
// executable, those Bullet's pooled allocator had to take from the heap (engine/physics/BulletMemory.h) and
// SQLite's own (SqliteAllocationCounter.h), so that benchmarks can report allocations per steady-state frame
// or step.
#pragma once

#include <cstdint>

namespace ty::bench {

uint64_t AllocationCount();

}  // namespace ty::bench
