// BM_EconomyPlansLooking/bot: the first course headless from the start scene, reached by the autoplay's
// economy plans (they answer the consent form), which then go on looking (bot = 1) or are switched off
// (bot = 0). They never find anything worth buying here (their payback limit is 0), so in the measured
// frames they only look — every half second of game time. The
// counters say whether looking allocates (allocs_per_frame against the course without the bot) and how
// many looks the measured frames held. Compare the two by instructions (callgrind), not by wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/FrameRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "game/Autoplay/AutoplayBot.h"
#include "game/Autoplay/MachinePlan.h"
#include "game/Autoplay/NextCoursePlan.h"
#include "game/Autoplay/PanelPlan.h"
#include "game/Autoplay/UpgradePlan.h"

namespace {

// Past the consent form, the loading overlay and the first launch; the first interstitial comes a
// minute after the consent, after the measured frames.
constexpr int kWarmUpFrames = 600;
constexpr int kMeasuredFrames = 2400;
std::optional<double> baseAllocsPerFrame;

void BM_EconomyPlansLooking(benchmark::State& state) {
    using namespace KestroGames::Autoplay;
    const bool withBot = state.range(0) != 0;
    // A folder per process and arm: the two run side by side under callgrind.
    ty::bench::BenchEngine bench(
        {.folder = "tumbleyard-economy-plans-" + std::to_string(::getpid()) + "-" + std::to_string(withBot),
         .dataInSubfolder = true,
         .seed = 5});
    ty::Engine& engine = bench.GetEngine();
    bench.OpenScene(0);
    bench.RunFrames(1);
    AutoplayBot& bot = ty::SceneObject::Create("Autoplay").Add<AutoplayBot>();
    bot.Seed(5);
    auto panels = std::make_shared<PanelPlan>();
    auto nextCourse = std::make_shared<NextCoursePlan>();
    auto machines = std::make_shared<MachinePlan>();
    auto upgrades = std::make_shared<UpgradePlan>();
    machines->paybackSeconds = 0.0f;
    upgrades->paybackSeconds = 0.0f;
    for (const std::shared_ptr<AutoplayPlan>& plan :
         std::initializer_list<std::shared_ptr<AutoplayPlan>>{panels, nextCourse, machines, upgrades})
        bot.AddPlan(plan);
    // Both runs start alike: the bot answers the consent form; then it looks on, or is switched off.
    bench.RunFrames(kWarmUpFrames);
    bot.SetEnabled(withBot);
    bench.RunFrames(60);

    const ty::bench::MeasuredFrames measured = ty::bench::MeasureFrames(
        state, [&engine](ty::bench::InstructionWindow&) { engine.Frame(ty::bench::kBenchFrame); });
    const double perFrame = measured.AllocationsPerFrame();
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["course"] = double(engine.GetScenes().ActiveIndex());
    if (!withBot)
        baseAllocsPerFrame = perFrame;
    else if (baseAllocsPerFrame)
        state.counters["allocs_per_frame_of_the_bot"] = perFrame - *baseAllocsPerFrame;
}

}  // namespace

BENCHMARK(BM_EconomyPlansLooking)->Arg(0)->Arg(1)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
