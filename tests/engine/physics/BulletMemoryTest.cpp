// Bullet's requests are served from the engine's pooled allocator: blocks come back aligned and usable,
// freed blocks are reused, and a world that keeps making and dropping the same objects stops asking the heap.
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsCapacity.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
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
    const Case cases[] = {{1, 16},     {16, 16},    {100, 16}, {4080, 16},  {4081, 16}, {20000, 16},
                          {65536, 16}, {65537, 16}, {48, 64},  {3000, 128}, {8, 4}};
    std::vector<void*> blocks;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " bytes at " << c.alignment);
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

// A scene's first new highs in play (pairs meeting for the first time, arrays growing) must find blocks
// ready: once a scene is built, every small size class holds its share, the class of a compound pair's
// tree stack holds one for a quarter of the world's pairs, the grown classes one for each of Bullet's
// island lists, the broad phase's proxies and tree nodes one for every object the world has room for, and
// using them all takes nothing from the heap.
class BulletMemorySceneTest : public testing::EngineTest {
  protected:
    void AddSystems(Engine& engine) override { engine.AddSystem<PhysicsWorld>(); }
};

TEST_F(BulletMemorySceneTest, ABuiltSceneLeavesBlocksReadyForPlay) {
    const PhysicsCapacity capacity;  // what the world was made with
    LoadScene([] {});
    RunPhysicsSteps(1);
    struct Case {
        size_t size;
        uint64_t atLeast;
    };
    auto share = [](size_t size) { return BulletMemory::kKeptReadyBytesPerClass / ((size + 31) / 16 * 16); };
    const Case cases[] = {
        {1, share(1)},
        {8, share(8)},
        {100, share(100)},
        {512, uint64_t(capacity.pairs / 4)},
        {2048, 10},  // the island lists doubling, and other arrays of the first grown size
        {4096, 5},
        {16384, 5},
        {BulletMemory::kKeptReadyLargest, share(BulletMemory::kKeptReadyLargest)},
        // objects joining in play, up to the capacity: a broad-phase proxy and two tree nodes each
        {sizeof(btDbvtProxy), uint64_t(capacity.objects)},
        {sizeof(btDbvtNode), 2 * uint64_t(capacity.objects)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " bytes");
        const uint64_t ready = BulletMemory::FreeBlocksFor(c.size);
        EXPECT_GE(ready, c.atLeast);
        const uint64_t heap = BulletMemory::HeapAllocations();
        std::vector<void*> taken;
        for (uint64_t i = 0; i < ready; ++i)
            taken.push_back(btAlignedAlloc(c.size, 16));
        EXPECT_EQ(BulletMemory::HeapAllocations(), heap);
        EXPECT_EQ(BulletMemory::FreeBlocksFor(c.size), 0u);
        for (void* p : taken)
            btAlignedFree(p);
        EXPECT_EQ(BulletMemory::FreeBlocksFor(c.size), ready);
    }
}

// A pool of coins is built switched off with the scene; the first time its coins come into play (all at
// once here) their shapes, proxies and tree nodes are already there, and the same again after a round out.
TEST_F(BulletMemorySceneTest, APoolBuiltWithTheSceneComesIntoPlayWithoutTheHeap) {
    constexpr int kCoins = 300;
    std::vector<SceneObject*> coins;
    LoadScene([&coins] {
        for (int i = 0; i < kCoins; ++i) {
            SceneObject& coin = SceneObject::Create("coin");
            coin.GetTransform().SetPosition(Vec3(float(i % 20), 0.0f, float(i / 20)));
            coin.Add<BoxCollider>().SetSize(Vec3(0.2f, 0.04f, 0.2f));
            coin.Add<RigidBody>().SetUseGravity(false);
            coin.SetActive(false);
            coins.push_back(&coin);
        }
    });
    RunPhysicsSteps(1);
    const uint64_t heap = BulletMemory::HeapAllocations();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first time in play" : "back from the pool");
        for (SceneObject* coin : coins)
            coin->SetActive(true);
        RunPhysicsSteps(2);
        EXPECT_EQ(PhysicsWorld::Current()->BodyCount(), size_t(kCoins));
        for (SceneObject* coin : coins)
            coin->SetActive(false);
        RunPhysicsSteps(1);
    }
    EXPECT_EQ(BulletMemory::HeapAllocations(), heap);
}

}  // namespace
}  // namespace ty
