// BM_SettingsWrite/Direct and /Deferred: one write of the high score, as a run's end makes it, straight
// through SQLite (SetInt: a commit and a file write) or deferred to the next checkpoint (SetIntDeferred).
// allocs_per_write counts SQLite's own allocations too (BenchMain installs the counting allocator), which
// is what shows that a direct write allocates on the frame and a deferred one does not.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/AllocationCounter.h"
#include "engine/core/SettingsStore.h"

namespace {

enum class Write { Direct, Deferred };

void BM_SettingsWrite(benchmark::State& state, Write how) {
    const auto folder = std::filesystem::temp_directory_path() / "tumbleyard-bench-settings";
    std::filesystem::remove_all(folder);
    ty::SettingsStore store(folder / "settings.db");
    int value = 0;
    auto write = [&] {
        ++value;
        if (how == Write::Direct)
            store.SetInt("HighScore", value);
        else
            store.SetIntDeferred("HighScore", value);
    };
    for (int i = 0; i < 10; ++i)
        write();  // the statement's and the page cache's first use
    const uint64_t before = ty::bench::AllocationCount();
    int64_t writes = 0;
    for (auto _ : state) {
        write();
        ++writes;
    }
    state.counters["allocs_per_write"] =
        writes ? double(ty::bench::AllocationCount() - before) / double(writes) : 0.0;
    benchmark::DoNotOptimize(store.GetInt("HighScore"));
    store.Checkpoint();
}

}  // namespace

// A fixed count: direct writes grow the WAL by a page each until the store is checkpointed.
BENCHMARK_CAPTURE(BM_SettingsWrite, Direct, Write::Direct)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SettingsWrite, Deferred, Write::Deferred)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
