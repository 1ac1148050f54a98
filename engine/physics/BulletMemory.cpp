#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace ty::BulletMemory {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kSmallClasses = kLargestPooled / kGranule;
// Above the small classes, one class per power of two up to kLargestGrown: arrays that double as they grow.
constexpr std::size_t kGrownClasses = 5;  // 4, 8, 16, 32 and 64 KB
static_assert((kLargestPooled << (kGrownClasses - 1)) == kLargestGrown);
constexpr std::size_t kClasses = kSmallClasses + kGrownClasses;
constexpr std::size_t kNoClass = ~std::size_t(0);
constexpr uint32_t kUnpooled = 0xffffffffu;
constexpr uint32_t kMagic = 0x7b1e6a11u;

// Every block starts with this header; Bullet gets the bytes after it, 16-aligned.
struct alignas(16) Header {
    uint32_t sizeClass;
    uint32_t magic;
    void* base;  // what the heap returned (for unpooled blocks)
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> heads{};
    std::array<uint32_t, kClasses> freeInClass{};
    std::atomic<uint64_t> requests{0};
    std::atomic<uint64_t> heapAllocations{0};
};

// Never destroyed: Bullet objects that outlive static destruction may still be freed.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

// The class of a pooled request (kNoClass for one the heap serves): small classes hold blocks of (c + 1)
// granules, the header included; grown classes a power of two and the header.
std::size_t ClassOf(std::size_t size) {
    if (size == 0 || size > kLargestGrown)
        return kNoClass;
    if (size + sizeof(Header) <= kLargestPooled)
        return (size + sizeof(Header) + kGranule - 1) / kGranule - 1;
    std::size_t c = kSmallClasses;
    for (std::size_t bytes = kLargestPooled; bytes < size; bytes *= 2)
        ++c;
    return c;
}

std::size_t BlockBytes(std::size_t c) {
    return c < kSmallClasses ? (c + 1) * kGranule : (kLargestPooled << (c - kSmallClasses)) + sizeof(Header);
}

void* Unpooled(std::size_t size, std::size_t alignment) {
    // Room for the header just before the aligned start.
    const std::size_t lead = alignment > sizeof(Header) ? alignment : sizeof(Header);
    const std::size_t total = (lead + size + alignment - 1) / alignment * alignment;
    void* base = std::aligned_alloc(alignment, total);
    if (!base)
        return nullptr;
    ThePool().heapAllocations.fetch_add(1, std::memory_order_relaxed);
    auto* start = static_cast<unsigned char*>(base) + lead;
    auto* header = reinterpret_cast<Header*>(start) - 1;
    *header = {kUnpooled, kMagic, base};
    return start;
}

void* Allocate(std::size_t size, int alignment) {
    Pool& pool = ThePool();
    pool.requests.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = alignment > 0 ? std::size_t(alignment) : kGranule;
    const std::size_t c = ClassOf(size);
    if (align > kGranule || c == kNoClass)
        return Unpooled(size ? size : 1, align > kGranule ? align : kGranule);
    Header* header = nullptr;
    {
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* block = pool.heads[c]) {
            pool.heads[c] = block->next;
            --pool.freeInClass[c];
            header = reinterpret_cast<Header*>(block);
        }
    }
    if (!header) {
        header = static_cast<Header*>(std::aligned_alloc(kGranule, BlockBytes(c)));
        if (!header)
            return nullptr;
        pool.heapAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    *header = {uint32_t(c), kMagic, header};
    return header + 1;
}

void* AllocateUnaligned(std::size_t size) {
    return Allocate(size, int(kGranule));
}

void Free(void* memory) {
    if (!memory)
        return;
    Header* header = static_cast<Header*>(memory) - 1;
    if (header->magic != kMagic) {
        // Not one of ours: nothing sane can be done with it but leave it.
        return;
    }
    if (header->sizeClass == kUnpooled) {
        header->magic = 0;
        std::free(header->base);
        return;
    }
    const uint32_t c = header->sizeClass;
    header->magic = 0;
    auto* block = reinterpret_cast<FreeBlock*>(header);
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    block->next = pool.heads[c];
    pool.heads[c] = block;
    ++pool.freeInClass[c];
}

bool Install() {
    btAlignedAllocSetCustom(AllocateUnaligned, Free);
    btAlignedAllocSetCustomAligned(Allocate, Free);
    return true;
}

// Before main, so before any Bullet object exists.
const bool installedAtStart = Install();

void TopUp(std::size_t c, uint64_t blocks) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    while (pool.freeInClass[c] < blocks) {
        auto* block = static_cast<FreeBlock*>(std::aligned_alloc(kGranule, BlockBytes(c)));
        if (!block)
            return;
        pool.heapAllocations.fetch_add(1, std::memory_order_relaxed);
        block->next = pool.heads[c];
        pool.heads[c] = block;
        ++pool.freeInClass[c];
    }
}

}  // namespace

bool Installed() {
    return installedAtStart;
}

void KeepReady(std::size_t largest, std::size_t bytesPerClass) {
    const std::size_t last = std::min(largest + sizeof(Header), kLargestPooled) / kGranule;
    // Class 0 serves no request: the smallest one, a byte, already needs the header's granule and one more.
    for (std::size_t c = 1; c < last && c < kSmallClasses; ++c)
        TopUp(c, std::max<std::size_t>(1, bytesPerClass / BlockBytes(c)));
}

void KeepBlocksReady(std::size_t size, uint64_t blocks) {
    if (const std::size_t c = ClassOf(size); c != kNoClass)
        TopUp(c, blocks);
}

uint64_t FreeBlocksFor(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == kNoClass)
        return 0;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.freeInClass[c];
}

uint64_t Requests() {
    return ThePool().requests.load(std::memory_order_relaxed);
}

uint64_t HeapAllocations() {
    return ThePool().heapAllocations.load(std::memory_order_relaxed);
}

}  // namespace ty::BulletMemory
