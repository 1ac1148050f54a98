// BM_AnalyticsEventFrame: one engine frame in which the game reports one design event through
// KestroAnalytics to the local analytics service. The queue is written out whenever it is half full, so
// the measured frames include their share of writes; allocs_per_frame counts every heap allocation of the
// frame, the writes' included. BM_AnalyticsPlaytimeStepFrame: the frame in which a play-time step falls
// (a settings-store read, a deferred write, the event). BM_AnalyticsFlush/N: writing N waiting events to
// the file, in microseconds and allocations per flush (bytes_per_flush says how much was written; the
// file's rotation, once per 64 MiB, is the only allocation).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "bench/FrameRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Service.h"
#include "game/Services/Analytics/KestroAnalytics.h"

namespace {

using KestroGames::Analytics::KestroAnalytics;

constexpr float kFrame = 1.0f / 60.0f;

struct AnalyticsRig {
    // One folder per process: benchmarks run side by side under callgrind.
    explicit AnalyticsRig(const char* name)
        : bench({.folder = std::string(name) + "-" + std::to_string(getpid()),
                 .consoleLevel = ty::LogLevel::Warning}),
          engine(&bench.GetEngine()) {
        ty::LocalAnalyticsOptions analyticsOptions;
        analyticsOptions.maxFileBytes = size_t(64) << 20;  // no rotation inside the measurement
        service =
            &engine->AddSystem<ty::ServiceHub>().Emplace<ty::Analytics, ty::LocalAnalytics>(analyticsOptions);
        component = &ty::SceneObject::Create("Analytics").Add<KestroAnalytics>();
        engine->Frame(kFrame);  // starts the service and reports the first play-time step
    }
    ty::bench::BenchEngine bench;
    ty::Engine* engine;
    ty::LocalAnalytics* service = nullptr;
    KestroAnalytics* component = nullptr;
};

void BM_AnalyticsEventFrame(benchmark::State& state) {
    AnalyticsRig rig("tumbleyard-bench-analytics-event");
    float level = 0.0f;
    auto frame = [&] {
        KestroAnalytics::CustomEvent("Saw", level);
        level += 1.0f;
        rig.engine->Frame(kFrame);
    };
    for (int i = 0; i < 600; ++i)
        frame();  // several writes of the queue: the file is open and every buffer at its size
    const uint64_t writtenBefore = rig.service->Written();
    const uint64_t allocsBefore = ty::bench::AllocationCount();
    int64_t frames = 0;
    {
        ty::bench::InstructionWindow window;
        for (auto _ : state) {
            frame();
            ++frames;
        }
    }
    const uint64_t allocs = ty::bench::AllocationCount() - allocsBefore;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    state.counters["events_written"] = double(rig.service->Written() - writtenBefore);
    state.counters["dropped"] = double(rig.service->Dropped());
}

void BM_AnalyticsPlaytimeStepFrame(benchmark::State& state) {
    AnalyticsRig rig("tumbleyard-bench-analytics-step");
    auto stepFrame = [&] {
        rig.component->timer = float(rig.component->steps);  // this frame's time takes it past the step
        rig.engine->Frame(kFrame);
    };
    for (int i = 0; i < 20; ++i)
        stepFrame();
    const uint64_t allocsBefore = ty::bench::AllocationCount();
    int64_t frames = 0;
    {
        ty::bench::InstructionWindow window;
        for (auto _ : state) {
            stepFrame();
            ++frames;
        }
    }
    const uint64_t allocs = ty::bench::AllocationCount() - allocsBefore;
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
}

void BM_AnalyticsFlush(benchmark::State& state) {
    AnalyticsRig rig("tumbleyard-bench-analytics-flush");
    const int events = int(state.range(0));
    auto record = [&] {
        for (int i = 0; i < events; ++i)
            rig.service->RecordDesignEvent("PlaytimeMoreThan(s):4000");
    };
    rig.service->Flush();  // the start's play-time event
    const auto bytesBefore = std::filesystem::file_size(rig.service->File());
    record();
    rig.service->Flush();
    // What one flush writes (the file rotates during long runs, so its size says nothing later).
    const double bytesPerFlush = double(std::filesystem::file_size(rig.service->File()) - bytesBefore);
    uint64_t allocs = 0;
    int64_t flushes = 0;
    ty::bench::InstructionWindow window;
    window.Close();
    for (auto _ : state) {
        state.PauseTiming();
        record();
        const uint64_t before = ty::bench::AllocationCount();
        state.ResumeTiming();
        window.Open();
        benchmark::DoNotOptimize(rig.service->Flush());
        window.Close();
        allocs += ty::bench::AllocationCount() - before;
        ++flushes;
    }
    state.counters["allocs_per_flush"] = flushes ? double(allocs) / double(flushes) : 0.0;
    state.counters["bytes_per_flush"] = bytesPerFlush;
    state.counters["events_per_flush"] = double(events);
}

}  // namespace

// Fixed counts, so that callgrind's total over the instruction windows divides by one run's iterations.
BENCHMARK(BM_AnalyticsEventFrame)->Iterations(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsPlaytimeStepFrame)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyticsFlush)->Arg(1)->Arg(64)->Arg(128)->Iterations(2000)->Unit(benchmark::kMicrosecond);
