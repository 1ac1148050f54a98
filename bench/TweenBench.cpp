// BM_TweenPistons: 1,000 endless piston sequences (out-bounce up, a call at half time, in-out-quad back),
// stepped by the engine's frame. Reports allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include "bench/FrameRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"

namespace {

void BM_TweenPistons(benchmark::State& state) {
    ty::bench::BenchEngine bench({.folder = "tumbleyard-bench-tween", .consoleLevel = ty::LogLevel::Warning});
    ty::Engine& engine = bench.GetEngine();
    engine.AddSystem<ty::TweenSystem>();
    // The callbacks hold a reference to this local, so it has to outlive every frame the benchmark
    // runs.
    int calls = 0;
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        ty::Transform& piston = ty::SceneObject::Create("piston").GetTransform();
        // The delay follows i % 10, from 0.1 s for i = 0 to 1.0 s for i = 9, so the pistons fall
        // into ten groups instead of all moving in step.
        ty::Tween::Sequence()
            .Move(piston, ty::Vec3(0, 1, 0), 1.0f, ty::Ease::OutBounce)
            .CallAt(0.5f, [&calls] { ++calls; })
            .Move(piston, ty::Vec3(0, 0, 0), 1.0f, ty::Ease::InOutQuad)
            .Delay(float(i % 10 + 1) * 0.1f)
            .Loops(-1)
            .Play();
    }
    ty::bench::RunFramesCountingAllocations(state, engine);
    // Read after the measured frames: the sequences loop without end, so a figure below the
    // argument would mean that some had stopped playing.
    state.counters["sequences"] = double(engine.GetSystem<ty::TweenSystem>()->PlayingCount());
    benchmark::DoNotOptimize(calls);
}

}  // namespace

BENCHMARK(BM_TweenPistons)->Arg(1000)->Unit(benchmark::kMicrosecond);
