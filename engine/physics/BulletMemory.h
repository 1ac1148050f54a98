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
inline constexpr std::size_t kLargestGrown = 64 * 1024;

// Whether the pool was installed at start. (Bullet cannot tell whether something replaced its allocator
// since.) Calling it also keeps this file, and so its installation, linked into every program with physics.
bool Installed();
// Tops up the free list of every size class of blocks up to `largest` bytes to `bytesPerClass` bytes
// (at least one block), so that the first new highs of a scene in play (pairs meeting for the first time,
// arrays growing) find blocks ready. The physics world calls it when a scene has been built; the blocks
// stay for the process's life like every other.
inline constexpr std::size_t kKeptReadyLargest = 1024;
inline constexpr std::size_t kKeptReadyBytesPerClass = 16 * 1024;
void KeepReady(std::size_t largest = kKeptReadyLargest, std::size_t bytesPerClass = kKeptReadyBytesPerClass);
// Tops up the size class of `size`-byte requests to `blocks` free blocks.
void KeepBlocksReady(std::size_t size, uint64_t blocks);
// Blocks free in the pool for a request of `size` bytes.
uint64_t FreeBlocksFor(std::size_t size);
// Requests Bullet made, and how many of them had to go to the heap.
uint64_t Requests();
uint64_t HeapAllocations();

}  // namespace ty::BulletMemory
