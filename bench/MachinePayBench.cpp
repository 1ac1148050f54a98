// BM_MachinePay/on: the first course headless for 100 s of game time with every machine group bought at
// level 30 (on = 1) or none bought (on = 0). The counters say what the machines cost per frame and
// whether a payment allocates: payments (cycles paid in the measured frames), allocs_per_frame and
// allocs_per_payment — the allocations above the same course without machines, per payment.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/FrameRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "game/Economy/MachineGroup.h"
#include "game/SaveLoad/Player.h"

namespace {

constexpr int kMeasuredFrames = 6000;
std::optional<double> baseAllocsPerFrame;

// Every group bought and brought to `level` through its panels' actions.
void BuyEverything(KestroGames::Player& player, int level) {
    player.ChangeMoney(1e7f, false);
    std::vector<KestroGames::MachineGroup*> groups;
    ty::FindAll(groups, true);
    for (KestroGames::MachineGroup* group : groups) {
        group->Unlock();
        while (group->Group() && group->Group()->Level() < level) {
            const int before = group->Group()->Level();
            group->Upgrade();
            if (group->Group()->Level() == before)
                break;
        }
    }
}

void BM_MachinePay(benchmark::State& state) {
    const bool machines = state.range(0) != 0;
    // A folder per process and arm: the two run side by side under callgrind.
    ty::bench::BenchEngine bench(
        {.folder = "tumbleyard-machine-pay-" + std::to_string(::getpid()) + "-" + std::to_string(machines),
         .dataInSubfolder = true,
         .seed = 3});
    ty::Engine& engine = bench.GetEngine();
    bench.OpenCourse();
    bench.RunFrames(300);  // past the loading screen and the first launch
    KestroGames::Player& player = *KestroGames::Player::Instance;
    if (machines)
        BuyEverything(player, 30);
    bench.RunFrames(120);  // every machine shown and through its first frame, the flights' pool warm

    size_t payments = 0;
    float paidBefore = player.money;
    const ty::bench::MeasuredFrames measured =
        ty::bench::MeasureFrames(state, [&](ty::bench::InstructionWindow&) {
            engine.Frame(ty::bench::kBenchFrame);
            if (player.money > paidBefore)
                ++payments;  // frames in which money came in (the figure's coins count too)
            paidBefore = player.money;
        });
    const double perFrame = measured.AllocationsPerFrame();
    state.counters["payments"] = double(payments);
    state.counters["allocs_per_frame"] = perFrame;
    if (!machines)
        baseAllocsPerFrame = perFrame;
    else if (baseAllocsPerFrame && payments > 0)
        state.counters["allocs_per_payment"] =
            (perFrame - *baseAllocsPerFrame) * double(measured.frames) / double(payments);
}

}  // namespace

BENCHMARK(BM_MachinePay)->Arg(0)->Arg(1)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
