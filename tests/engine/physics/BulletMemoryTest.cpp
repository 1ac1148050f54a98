// Bullet's requests are served from the engine's pooled allocator: blocks come back aligned and usable,
// freed blocks are reused, and a world that keeps making and dropping the same objects stops asking the heap.
#include "engine/physics/BulletMemory.h"

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace ty {
namespace {

bool AlignedTo(const void* p, size_t alignment) {
    return reinterpret_cast<uintptr_t>(p) % alignment == 0;
}

TEST(BulletMemoryTest, RequestsOfEverySizeAndAlignmentComeBackAlignedAndWritable) {
    ASSERT_TRUE(BulletMemory::Installed());
    struct Case {
        size_t size;
        int alignment;
    };
    const Case cases[] = {{1, 16},     {16, 16}, {100, 16},   {4080, 16}, {4081, 16},
                          {20000, 16}, {48, 64}, {3000, 128}, {8, 4}};
    std::vector<void*> blocks;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes at " << c.alignment);
        void* p = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AlignedTo(p, size_t(std::max(c.alignment, 16))));
        std::memset(p, 0xab, c.size);  // the sanitizers see any overrun of the block
        blocks.push_back(p);
    }
    for (void* p : blocks)
        btAlignedFree(p);
    btAlignedFree(nullptr);
}

TEST(BulletMemoryTest, FreedBlocksAreReusedSoRepeatedObjectsStopAskingTheHeap) {
    auto round = [] {
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        for (int i = 0; i < 50; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 1, 1)));
            shapes.push_back(std::make_unique<btSphereShape>(0.5f));
        }
    };
    round();
    const uint64_t heap = BulletMemory::HeapAllocations();
    const uint64_t requests = BulletMemory::Requests();
    for (int i = 0; i < 10; ++i)
        round();
    EXPECT_GE(BulletMemory::Requests(), requests + 1000) << "every shape went through the pool";
    EXPECT_EQ(BulletMemory::HeapAllocations(), heap);

    // One block freed and asked for again at the same size class is the same block.
    void* a = btAlignedAlloc(200, 16);
    btAlignedFree(a);
    void* b = btAlignedAlloc(205, 16);
    EXPECT_EQ(a, b);
    btAlignedFree(b);
}

}  // namespace
}  // namespace ty
