// BM_FrameLoop: the engine's frame with 1,000 components that each have OnFrame and OnPhysicsStep, and 100
// running routines waiting on frames, game seconds and physics steps.
#include <benchmark/benchmark.h>

#include "bench/FrameRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

class Busy : public ty::Component {
  public:
    float value = 0.0f;
    void OnFrame() override { value += ty::Time::Delta(); }
    void OnPhysicsStep() override { value *= 0.999f; }
};

class Waiter : public ty::Component {
  public:
    int ticks = 0;
};

ty::Routine EveryFrame(Waiter& w) {
    while (true) {
        ++w.ticks;
        co_await ty::NextFrame();
    }
}

ty::Routine EveryTenthSecond(Waiter& w) {
    while (true) {
        ++w.ticks;
        co_await ty::Seconds(0.1);
    }
}

ty::Routine EveryStepOnEvenFrames(Waiter& w) {
    while (true) {
        ++w.ticks;
        co_await ty::NextPhysicsStep();
        // Waits for the next even frame: a predicate wait that really waits every other time.
        co_await ty::Until([] { return ty::Time::FrameIndex() % 2 == 0; });
    }
}

void BM_FrameLoop(benchmark::State& state) {
    ty::bench::BenchEngine bench(
        {.folder = "tumbleyard-bench-frameloop", .consoleLevel = ty::LogLevel::Warning});
    ty::Engine& engine = bench.GetEngine();
    for (int i = 0; i < 1000; ++i)
        ty::SceneObject::Create("busy").Add<Busy>();
    ty::SceneObject& host = ty::SceneObject::Create("routines");
    Waiter& waiter = host.Add<Waiter>();
    for (int i = 0; i < 100; ++i) {
        switch (i % 3) {
            case 0:
                waiter.StartRoutine(EveryFrame(waiter));
                break;
            case 1:
                waiter.StartRoutine(EveryTenthSecond(waiter));
                break;
            default:
                waiter.StartRoutine(EveryStepOnEvenFrames(waiter));
                break;
        }
    }
    ty::bench::RunFramesCountingAllocations(state, engine);
    state.counters["routines"] = double(engine.Routines().RunningCount());
    benchmark::DoNotOptimize(waiter.ticks);
}

}  // namespace

BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);
