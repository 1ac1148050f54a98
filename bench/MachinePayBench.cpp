// BM_MachinePay/on: the first course headless for 100 s of game time with every machine group bought at
// level 30 (on = 1) or none bought (on = 0). The counters say what the machines cost per frame and
// whether a payment allocates: payments (cycles paid in the measured frames), allocs_per_frame and
// allocs_per_payment — the allocations above the same course without machines, per payment.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/InstructionWindow.h"
#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "game/Economy/MachineGroup.h"
#include "game/SaveLoad/Player.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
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
    ty::Log::SetConsoleLevel(ty::LogLevel::Error);
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("tumbleyard-machine-pay-" + std::to_string(::getpid()) + "-" + std::to_string(machines));
    std::filesystem::remove_all(folder);
    {
        ty::EngineOptions options;
        options.dataFolder = folder / "data";
        options.seed = 3;
        ty::Engine engine(options);
        content::RegisterScenes();
        engine.GetScenes().LoadNow(engine.GetScenes().IndexOf(content::kCourseSceneName));
        for (int i = 0; i < 300; ++i)  // past the loading screen and the first launch
            engine.Frame(kFrame);
        KestroGames::Player& player = *KestroGames::Player::Instance;
        if (machines)
            BuyEverything(player, 30);
        for (int i = 0; i < 120;
             ++i)  // every machine shown and through its first frame, the flights' pool warm
            engine.Frame(kFrame);

        size_t payments = 0;
        float paidBefore = player.money;
        const uint64_t allocationsBefore = ty::bench::AllocationCount();
        int64_t frames = 0;
        {
            ty::bench::InstructionWindow window;
            for (auto _ : state) {
                engine.Frame(kFrame);
                ++frames;
                if (player.money > paidBefore)
                    ++payments;  // frames in which money came in (the figure's coins count too)
                paidBefore = player.money;
            }
        }
        const double perFrame =
            frames ? double(ty::bench::AllocationCount() - allocationsBefore) / double(frames) : 0.0;
        state.counters["payments"] = double(payments);
        state.counters["allocs_per_frame"] = perFrame;
        if (!machines)
            baseAllocsPerFrame = perFrame;
        else if (baseAllocsPerFrame && payments > 0)
            state.counters["allocs_per_payment"] =
                (perFrame - *baseAllocsPerFrame) * double(frames) / double(payments);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_MachinePay)->Arg(0)->Arg(1)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
