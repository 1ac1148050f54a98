#include "bench/FrameRunner.h"

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"

namespace ty::bench {

void RunFramesCountingAllocations(benchmark::State& state, ty::Engine& engine, int warmUpFrames) {
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < warmUpFrames; ++i)
        engine.Frame(kFrame);
    const uint64_t allocsBefore = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(kFrame);
        ++frames;
    }
    const uint64_t allocs = AllocationCount() - allocsBefore;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
}

}  // namespace ty::bench
