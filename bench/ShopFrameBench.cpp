// BM_ShopOpenFrame: one frame of the first course while the skin and colour shop is open — the preview
// figure's turntable re-queues its picture several times a second (headless, the picture requests are
// queued and dropped as they are in a window without a renderer), the panel's grids check their cards and
// the figure keeps tumbling behind. Reports heap allocations per frame (`allocs_per_frame`, goal 0).
#include <benchmark/benchmark.h>

#include "bench/FrameRunner.h"
#include "engine/core/SceneObject.h"
#include "game/Shop/ShopManager.h"

namespace {

void BM_ShopOpenFrame(benchmark::State& state) {
    ty::bench::BenchEngine bench({.folder = "tumbleyard-bench-shop"});
    bench.OpenCourse();
    bench.RunFrames(1);
    ShopManager* shop = ty::FindFirst<ShopManager>(true);
    if (!shop) {
        state.SkipWithError("the course has no shop");
        return;
    }
    shop->OpenShop();
    ty::bench::RunFramesCountingAllocations(state, bench.GetEngine());
    state.counters["shop_open"] = shop->IsOpen() ? 1.0 : 0.0;
}

}  // namespace

BENCHMARK(BM_ShopOpenFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);
