// FrameRunner: the measured part of a frame benchmark — warm the engine up, then one frame per iteration,
// reporting heap allocations per measured frame as the counter "allocs_per_frame".
#pragma once

#include <benchmark/benchmark.h>

namespace ty {
class Engine;
}

namespace ty::bench {

// Warm-up frames let every list and pool reach its size, so what is counted is the steady state.
void RunFramesCountingAllocations(benchmark::State& state, ty::Engine& engine, int warmUpFrames = 120);

}  // namespace ty::bench
