// Routine frames come from the frame pool: a routine started again and again reuses one frame, frames of
// routines that are still waiting are never handed out twice, and frames too large for the pool still work.
#include "engine/core/RoutineFramePool.h"

#include <array>
#include <set>
#include <vector>

#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class Host : public Component {};

Routine CountFrames(int frames, int& ended) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    ++ended;
}

// Keeps a big array alive across a wait, so its frame is larger than any pooled block.
Routine Big(int& ended) {
    std::array<unsigned char, RoutineFramePool::kLargestPooled + 512> scratch{};
    scratch[0] = 1;
    co_await NextFrame();
    scratch[scratch.size() - 1] = scratch[0];
    ended += scratch.back();
}

using FramePoolTest = testing::EngineTest;

TEST_F(FramePoolTest, ARoutineStartedAgainAndAgainReusesItsFrame) {
    Host& host = SceneObject::Create("host").Add<Host>();
    int ended = 0;
    host.StartRoutine(CountFrames(1, ended));
    RunFrames(2);
    const uint64_t heap = RoutineFramePool::HeapBlocks();
    for (int i = 0; i < 50; ++i) {
        host.StartRoutine(CountFrames(1, ended));
        RunFrames(2);
    }
    EXPECT_EQ(ended, 51);
    EXPECT_EQ(RoutineFramePool::HeapBlocks(), heap) << "no frame came from the heap once one was given back";
}

TEST_F(FramePoolTest, WaitingRoutinesEachHaveTheirOwnFrameAndAllEnd) {
    Host& host = SceneObject::Create("host").Add<Host>();
    int ended = 0;
    // Twenty at once, ending at different frames: a frame handed out twice would corrupt another's count.
    for (int i = 0; i < 20; ++i)
        host.StartRoutine(CountFrames(1 + i % 5, ended));
    RunFrames(8);
    EXPECT_EQ(ended, 20);
    const uint64_t free = RoutineFramePool::FreeBlocks();
    EXPECT_GE(free, 20u) << "every ended routine gave its frame back";
    for (int i = 0; i < 20; ++i)
        host.StartRoutine(CountFrames(2, ended));
    EXPECT_EQ(RoutineFramePool::FreeBlocks(), free - 20);
    RunFrames(3);
    EXPECT_EQ(ended, 40);
    EXPECT_EQ(RoutineFramePool::FreeBlocks(), free);
}

TEST_F(FramePoolTest, AFrameLargerThanThePoolsBlocksStillRunsAndEnds) {
    Host& host = SceneObject::Create("host").Add<Host>();
    int ended = 0;
    const uint64_t heap = RoutineFramePool::HeapBlocks();
    host.StartRoutine(Big(ended));
    RunFrames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(RoutineFramePool::HeapBlocks(), heap) << "large frames bypass the pool";
}

// A hazard's first bounce in play must not go to the heap: a scene's start leaves frames of every size up
// to 1 KB ready, as many of each as KeepReady promises, and the heap is not touched again to use them.
TEST_F(FramePoolTest, AStartedSceneLeavesFramesOfEverySmallSizeReady) {
    LoadScene([] {});
    const uint64_t heap = RoutineFramePool::HeapBlocks();
    const size_t sizes[] = {1, 192, 600, 960, RoutineFramePool::kLargestKeptReady};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        std::vector<void*> taken;
        for (uint32_t i = 0; i < RoutineFramePool::kKeptReadyPerClass; ++i)
            taken.push_back(RoutineFramePool::Take(size));
        EXPECT_EQ(RoutineFramePool::HeapBlocks(), heap);
        for (void* block : taken)
            RoutineFramePool::Give(block, size);
    }
}

TEST_F(FramePoolTest, TakeAndGiveHandOutDistinctBlocksAndReuseThem) {
    const size_t sizes[] = {1, 64, 65, 200, 4096};
    std::vector<void*> blocks;
    for (size_t size : sizes)
        blocks.push_back(RoutineFramePool::Take(size));
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    void* a = RoutineFramePool::Take(100);
    RoutineFramePool::Give(a, 100);
    EXPECT_EQ(RoutineFramePool::Take(120), a) << "the same size class";
    RoutineFramePool::Give(a, 120);
    for (size_t i = 0; i < blocks.size(); ++i)
        RoutineFramePool::Give(blocks[i], sizes[i]);
}

}  // namespace
}  // namespace ty
