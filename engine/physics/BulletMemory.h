// BulletMemory: Bullet's own heap requests (every Bullet object, shape, broadphase node, contact manifold
// and array) served from free lists of 16-byte size classes up to kLargestPooled, so a world that has
// reached its working size steps without touching the heap — Bullet frees and asks again for broadphase
// nodes and contact data as bodies move. Larger or over-aligned requests go to the heap as before.
//
// It is installed before main (the engine's physics is linked in) and before Bullet's first allocation,
// since a block must be freed by the allocator that made it. Blocks are kept for the life of the process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ty::BulletMemory {

inline constexpr std::size_t kLargestPooled = 4096;

// Whether the pool was installed at start. (Bullet cannot tell whether something replaced its allocator
// since.) Calling it also keeps this file, and so its installation, linked into every program with physics.
bool Installed();
// Requests Bullet made, and how many of them had to go to the heap.
uint64_t Requests();
uint64_t HeapAllocations();

}  // namespace ty::BulletMemory
