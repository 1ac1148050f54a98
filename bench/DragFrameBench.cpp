// BM_DragFrame: one frame of the player dragging a hazard over the first course while 40 placed hazards
// stand around it — the pointer sweeps through them (the dragged hazard's placement checks meet theirs),
// every eighth frame it is over the store strip, outside the camera's drag area (the camera follows the
// hazard), and a coin lands in the wallet every frame (the store re-checks what it can sell). The camera is
// put back every frame, so the sweep stays over the same hazards however long it runs. Reports ns per frame
// and heap allocations per frame (`allocs_per_frame`, goal 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/FrameRunner.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/Course/CustomScrollRect.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/ObstacleStore.h"
#include "game/Economy/MapDragController.h"
#include "game/SaveLoad/Player.h"

namespace {

using KestroGames::SerializableVector3;
using KestroGames::Tumbleyard::Obstacle;
using KestroGames::Tumbleyard::ObstaclePlacement;
using KestroGames::Tumbleyard::ObstacleStore;
using ty::Vec2;
using ty::Vec3;

using ty::bench::kBenchFrame;

constexpr int kRows = 5, kColumns = 8;
// Above the ramps, where nothing else stands: the camera sees the whole grid zoomed out.
const Vec3 kCamera{-30.0f, 30.0f, 10.0f};
constexpr float kFieldOfView = 60.0f;
constexpr int kSweepFrames = 96;
constexpr int kFollowEvery = 8;

void BM_DragFrame(benchmark::State& state) {
    ty::bench::BenchEngine bench({.folder = "tumbleyard-bench-drag-frame", .seed = 5});
    ty::Engine& engine = bench.GetEngine();
    bench.OpenCourse();
    bench.RunFrames(1);

    MapDragController& camera = *MapDragController::Instance;
    camera.SetFollowRagdoll(false);
    camera.mapCamera->SetFieldOfView(kFieldOfView);
    camera.SetCameraPosition(kCamera);
    // 40 hazards, every kind in turn, on a grid 3.5 m apart; the first is a saw, the one dragged.
    std::vector<int> ids;
    std::vector<SerializableVector3> positions;
    const ObstacleStore& store = *ObstacleStore::Instance;
    for (int i = 0; i < kRows * kColumns; ++i) {
        const auto& entry = store.obstacleSettings[size_t(i) % store.obstacleSettings.size()];
        ids.push_back(i == 0 ? 2 : entry->obstaclePrefab->id);
        positions.push_back({0.0f, 20.0f + 3.5f * float(i / kColumns), -2.0f + 3.5f * float(i % kColumns)});
    }
    ObstaclePlacement& placement = *ObstaclePlacement::Instance;
    placement.LoadObstacles(ids, positions);
    bench.RunFrames(1);

    ty::Camera& view = *camera.mapCamera;
    const Obstacle& dragged = *placement.spawnedObstacles.front()->GetObject().Get<Obstacle>();
    engine.GetInput().PressAt(Vec2(view.WorldToScreen(dragged.GetPosition())));
    bench.RunFrames(1);
    if (!placement.isDraggingObstacle) {
        state.SkipWithError("the saw was not picked up");
        return;
    }
    const ty::Rect strip = camera.customScrollRect->Get<ty::UiRect>()->ScreenRect();
    const Vec2 left(view.WorldToScreen(Vec3(0.0f, 27.0f, 0.0f)));
    const Vec2 right(view.WorldToScreen(Vec3(0.0f, 30.0f, 22.0f)));
    KestroGames::Player& wallet = *KestroGames::Player::Instance;
    auto frame = [&](int i) {
        const int t = i % (2 * kSweepFrames);
        const float share = float(t < kSweepFrames ? t : 2 * kSweepFrames - t) / float(kSweepFrames);
        const Vec2 pointer = i % kFollowEvery == 0 ? strip.Center() : left + (right - left) * share;
        engine.GetInput().MoveTo(pointer);
        camera.SetCameraPosition(kCamera);
        wallet.ChangeMoney(1.0f, true);
        engine.Frame(kBenchFrame);
    };
    int i = 0;
    for (; i < 4 * kSweepFrames; ++i)  // warm up: every pair the sweep makes has been met
        frame(i);

    const ty::bench::MeasuredFrames measured =
        ty::bench::MeasureFrames(state, [&](ty::bench::InstructionWindow&) { frame(i++); });
    state.counters["allocs_per_frame"] = measured.AllocationsPerFrame();
    state.counters["dragging"] = placement.isDraggingObstacle ? 1.0 : 0.0;
    engine.GetInput().Release();
    bench.RunFrames(1);
}

}  // namespace

BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);
