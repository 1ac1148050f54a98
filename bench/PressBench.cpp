// BM_CoursePress / BM_CourseNoPress: whole frames of the first course headless, two per iteration. In the
// first, every iteration presses the middle of a hazard that is on screen (the first in the course's order)
// and lets go in the next frame; the second runs the same frames with no press, so the difference of the
// two under callgrind is what a press costs (the press ray, the press areas, the hazard's OnPressed).
// Counters: allocs_per_press (heap allocations in the two frames of a press, Bullet's and SQLite's
// included), picked (the share of presses that reached the placement controller with a hazard) and
// press_areas (areas in the scene).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/FrameRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/press/PressArea.h"
#include "engine/render/Camera.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"

namespace {

using KestroGames::Tumbleyard::Obstacle;
using KestroGames::Tumbleyard::ObstaclePlacement;

class CountingPlacement : public ObstaclePlacement {
  public:
    int picked = 0;
    void MoveSelectedObstacle(Obstacle* obstacle) override { picked += obstacle != nullptr; }
};

struct PressedCourse {
    ty::bench::BenchEngine bench;
    ty::Engine& engine;
    CountingPlacement* placement = nullptr;
    std::vector<Obstacle*> hazards;

    explicit PressedCourse(const char* folder)
        : bench({.folder = folder, .seed = 3, .consoleLevel = ty::LogLevel::Warning}),
          engine(bench.GetEngine()) {
        bench.OpenCourse();
        placement = &ty::SceneObject::Create("Bench placement").Add<CountingPlacement>();
        ObstaclePlacement::Instance = placement;
        ty::FindAll(hazards);
        bench.RunFrames(120);
    }
    // The middle of the first hazard the camera shows, or the middle of the screen.
    ty::Vec2 Target() const {
        const ty::Camera* camera = ty::Camera::Main();
        for (const Obstacle* hazard : hazards) {
            if (!camera)
                break;
            const ty::Vec3 s = camera->WorldToScreen(hazard->GetTransform().Position());
            if (s.z > 0.0f && s.x >= 0.0f && s.y >= 0.0f && s.x < float(ty::Screen::Width()) &&
                s.y < float(ty::Screen::Height()))
                return ty::Vec2(s);
        }
        return ty::Vec2(0.5f * float(ty::Screen::Width()), 0.5f * float(ty::Screen::Height()));
    }
};

void RunCourse(benchmark::State& state, bool press) {
    PressedCourse course(press ? "tumbleyard-bench-press" : "tumbleyard-bench-no-press");
    // The target is found outside the window and its allocations are not the press's.
    uint64_t lookAllocations = 0;
    const ty::bench::MeasuredFrames measured =
        ty::bench::MeasureFrames(state, [&](ty::bench::InstructionWindow& window) {
            window.Close();
            const uint64_t before = ty::bench::AllocationCount();
            const ty::Vec2 target = course.Target();
            lookAllocations += ty::bench::AllocationCount() - before;
            window.Open();
            if (press)
                course.engine.GetInput().PressAt(target);
            course.engine.Frame(ty::bench::kBenchFrame);
            if (press)
                course.engine.GetInput().Release();
            course.engine.Frame(ty::bench::kBenchFrame);
        });
    const double presses = double(measured.frames);
    const uint64_t allocations = measured.allocations - lookAllocations;
    std::vector<ty::PressArea*> areas;
    ty::FindAll(areas);
    state.counters["allocs_per_press"] = presses > 0 ? double(allocations) / presses : 0.0;
    state.counters["picked"] = presses > 0 && press ? double(course.placement->picked) / presses : 0.0;
    state.counters["press_areas"] = double(areas.size());
}

void BM_CoursePress(benchmark::State& state) {
    RunCourse(state, true);
}
void BM_CourseNoPress(benchmark::State& state) {
    RunCourse(state, false);
}

BENCHMARK(BM_CoursePress)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_CourseNoPress)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
