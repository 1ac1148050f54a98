/*
 * Recycles coroutine frames through free lists kept per thread, one list for each 64-byte size
 * class. Take pops a block or gets a new one from the heap, and Give pushes it back, using the
 * block's own memory as the list link. Both work out the class from the size, so Give must be
 * passed the size that Take was asked for.
 */
#include "engine/core/RoutineFramePool.h"

#include <algorithm>
#include <array>
#include <new>

namespace ty {

namespace {

constexpr std::size_t kClasses = RoutineFramePool::kLargestPooled / RoutineFramePool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// Set once the thread's lists are gone (a routine destroyed during the thread's last teardown): frames
// then go straight back to the heap.
thread_local bool listsGone = false;

struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<uint32_t, kClasses> freeInClass{};
    uint64_t heapBlocks = 0;
    uint64_t freeBlocks = 0;

    ~Lists() {
        listsGone = true;
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

Lists& ThreadLists() {
    thread_local Lists lists;
    return lists;
}

// Class c holds blocks of (c + 1) × kGranule bytes.
std::size_t ClassOf(std::size_t size) {
    // Rounds up, then counts from zero: 64 bytes gives class 0, 65 gives (65 + 63) / 64 - 1 = 1,
    // and 4096 gives 63. A size of 0 would wrap around, so callers rule it out first.
    return (size + RoutineFramePool::kGranule - 1) / RoutineFramePool::kGranule - 1;
}

}  // namespace

void* RoutineFramePool::Take(std::size_t size) {
    if (size == 0 || size > kLargestPooled || listsGone)
        return ::operator new(size);
    Lists& lists = ThreadLists();
    const std::size_t c = ClassOf(size);
    if (FreeBlock* block = lists.heads[c]) {
        lists.heads[c] = block->next;
        --lists.freeBlocks;
        --lists.freeInClass[c];
        return block;
    }
    ++lists.heapBlocks;
    // The full class size is allocated, not just `size`, because the block may later serve a
    // larger frame of the same class.
    return ::operator new((c + 1) * kGranule);
}

void RoutineFramePool::Give(void* frame, std::size_t size) noexcept {
    if (!frame)
        return;
    if (size == 0 || size > kLargestPooled || listsGone) {
        ::operator delete(frame);
        return;
    }
    Lists& lists = ThreadLists();
    auto* block = static_cast<FreeBlock*>(frame);
    const std::size_t c = ClassOf(size);
    block->next = lists.heads[c];
    lists.heads[c] = block;
    ++lists.freeBlocks;
    ++lists.freeInClass[c];
}

void RoutineFramePool::KeepReady(std::size_t largest, uint32_t count) {
    if (listsGone || largest == 0)
        return;
    Lists& lists = ThreadLists();
    const std::size_t last = ClassOf(std::min(largest, kLargestPooled));
    for (std::size_t c = 0; c <= last; ++c) {
        while (lists.freeInClass[c] < count) {
            ++lists.heapBlocks;
            // Give raises freeInClass, which is what ends this loop.
            Give(::operator new((c + 1) * kGranule), (c + 1) * kGranule);
        }
    }
}

uint64_t RoutineFramePool::HeapBlocks() {
    return listsGone ? 0 : ThreadLists().heapBlocks;
}

uint64_t RoutineFramePool::FreeBlocks() {
    return listsGone ? 0 : ThreadLists().freeBlocks;
}

}  // namespace ty
