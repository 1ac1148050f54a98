// BM_ShopOpenFrame: one frame of the first course while the skin and colour shop is open — the preview
// figure's turntable re-queues its picture several times a second (headless, the picture requests are
// queued and dropped as they are in a window without a renderer), the panel's grids check their cards and
// the figure keeps tumbling behind. Reports heap allocations per frame (`allocs_per_frame`, goal 0).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/FrameRunner.h"
#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "game/Shop/ShopManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_ShopOpenFrame(benchmark::State& state) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Error);
    const auto folder = std::filesystem::temp_directory_path() / "tumbleyard-bench-shop";
    std::filesystem::remove_all(folder);
    ty::EngineOptions options;
    options.dataFolder = folder;
    ty::Engine engine(options);
    content::RegisterScenes();
    engine.GetScenes().LoadNow(engine.GetScenes().IndexOf(content::kCourseSceneName));
    engine.Frame(kFrame);
    ShopManager* shop = ty::FindFirst<ShopManager>(true);
    if (!shop) {
        state.SkipWithError("the course has no shop");
        return;
    }
    shop->OpenShop();
    ty::bench::RunFramesCountingAllocations(state, engine);
    state.counters["shop_open"] = shop->IsOpen() ? 1.0 : 0.0;
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ShopOpenFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);
