// RoutineFramePool: where routine frames live. A routine's coroutine frame is taken from a free list of
// blocks of its size class (64-byte steps up to kLargestPooled) and handed back when the routine ends, so
// routines started again and again — a reset, a launch, a hazard's bounce — cost no heap allocation once
// a frame of their size has been used, and a few frames of every size up to 1 KB are made when a scene
// starts (KeepReady), so even a routine's first start in play costs none. Larger frames go to the heap
// directly.
//
// Each thread keeps its own lists (routines run on the main thread; tests may make engines elsewhere), and
// blocks are freed when the thread ends. Counters tell tests and benchmarks what the pool did.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ty {

class RoutineFramePool {
  public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kLargestPooled = 4096;

    // Frames up to this size are kept ready when a scene starts.
    static constexpr std::size_t kLargestKeptReady = 1024;
    static constexpr uint32_t kKeptReadyPerClass = 8;

    static void* Take(std::size_t size);
    static void Give(void* frame, std::size_t size) noexcept;
    // Tops every size class up to `largest` bytes to `count` free blocks, so that routines started in play
    // (a hazard's first bounce) find a frame without going to the heap. The engine calls it with the
    // defaults after a scene is built.
    static void KeepReady(std::size_t largest = kLargestKeptReady, uint32_t count = kKeptReadyPerClass);

    // Blocks this thread got from the heap, and blocks it holds ready for reuse.
    static uint64_t HeapBlocks();
    static uint64_t FreeBlocks();
};

}  // namespace ty
