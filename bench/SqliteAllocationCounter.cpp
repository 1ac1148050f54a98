/*
 * Gives SQLite a set of malloc-style functions that store each block's size in a header and add to
 * one shared atomic counter. CountSqliteAllocations installs the set, SQLite then calls the
 * functions itself, and SqliteAllocationCount reads the running total. SQLite holds pointers
 * kHeader bytes past the real start of a block, so Free, Size and Realloc must step back by the
 * same amount.
 */
#include "bench/SqliteAllocationCounter.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<uint64_t> sqliteAllocations{0};

// SQLite asks for the size of a block it holds; it is kept in front of the block (16 bytes keep the
// 8-byte alignment SQLite needs).
constexpr std::size_t kHeader = 16;

void* Malloc(int size) {
    // Counted before the result is known, so a failed request counts too; relaxed order is enough
    // for a plain tally.
    sqliteAllocations.fetch_add(1, std::memory_order_relaxed);
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + std::size_t(size)));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    return block + kHeader;
}

void Free(void* p) {
    if (p)
        std::free(static_cast<unsigned char*>(p) - kHeader);
}

int Size(void* p) {
    if (!p)
        return 0;
    int size = 0;
    std::memcpy(&size, static_cast<unsigned char*>(p) - kHeader, sizeof size);
    return size;
}

void* Realloc(void* p, int size) {
    sqliteAllocations.fetch_add(1, std::memory_order_relaxed);
    auto* block = static_cast<unsigned char*>(
        std::realloc(p ? static_cast<unsigned char*>(p) - kHeader : nullptr, kHeader + std::size_t(size)));
    // A failed realloc leaves the old block and its stored size untouched, so SQLite can go on
    // using it.
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    return block + kHeader;
}

int Roundup(int size) {
    // Adds 7 and clears the low three bits: 13 becomes 20, then 16, while 16 stays 16.
    return (size + 7) & ~7;
}

int Init(void*) {
    return SQLITE_OK;
}

void Shutdown(void*) {}

}  // namespace

namespace ty::bench {

bool CountSqliteAllocations() {
    static const sqlite3_mem_methods methods = {Malloc,  Free, Realloc,  Size,
                                                Roundup, Init, Shutdown, nullptr};
    const int rc = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr,
                     "bench: SQLite refused the counting allocator (%s); its allocations are not counted\n",
                     sqlite3_errstr(rc));
        return false;
    }
    return true;
}

uint64_t SqliteAllocationCount() {
    return sqliteAllocations.load(std::memory_order_relaxed);
}

}  // namespace ty::bench
