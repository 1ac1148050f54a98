// BM_CoursePress / BM_CourseNoPress: whole frames of the first course headless, two per iteration. In the
// first, every iteration presses the middle of a hazard that is on screen (the first in the course's order)
// and lets go in the next frame; the second runs the same frames with no press, so the difference of the
// two under callgrind is what a press costs (the press ray, the press areas, the hazard's OnPressed).
// Counters: allocs_per_press (heap allocations in the two frames of a press, Bullet's and SQLite's
// included), picked (the share of presses that reached the placement controller with a hazard) and
// press_areas (areas in the scene).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/InstructionWindow.h"
#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/press/PressArea.h"
#include "engine/render/Camera.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using KestroGames::Tumbleyard::Obstacle;
using KestroGames::Tumbleyard::ObstaclePlacement;

class CountingPlacement : public ObstaclePlacement {
  public:
    int picked = 0;
    void MoveSelectedObstacle(Obstacle* obstacle) override { picked += obstacle != nullptr; }
};

struct PressedCourse {
    ty::Engine engine;
    CountingPlacement* placement = nullptr;
    std::vector<Obstacle*> hazards;

    explicit PressedCourse(const std::filesystem::path& folder) : engine(Options(folder)) {
        content::RegisterScenes();
        engine.GetScenes().LoadNow(engine.GetScenes().IndexOf(content::kCourseSceneName));
        placement = &ty::SceneObject::Create("Bench placement").Add<CountingPlacement>();
        ObstaclePlacement::Instance = placement;
        ty::FindAll(hazards);
        for (int i = 0; i < 120; ++i)
            engine.Frame(kFrame);
    }
    static ty::EngineOptions Options(const std::filesystem::path& folder) {
        ty::EngineOptions o;
        o.dataFolder = folder;
        o.seed = 3;
        return o;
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

std::filesystem::path Folder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    return folder;
}

void RunCourse(benchmark::State& state, bool press) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Warning);
    PressedCourse course(Folder(press ? "tumbleyard-bench-press" : "tumbleyard-bench-no-press"));
    uint64_t allocations = 0, presses = 0;
    {
        ty::bench::InstructionWindow window;
        for (auto _ : state) {
            window.Close();
            const ty::Vec2 target = course.Target();
            window.Open();
            const uint64_t before = ty::bench::AllocationCount();
            if (press)
                course.engine.GetInput().PressAt(target);
            course.engine.Frame(kFrame);
            if (press)
                course.engine.GetInput().Release();
            course.engine.Frame(kFrame);
            allocations += ty::bench::AllocationCount() - before;
            ++presses;
        }
    }
    std::vector<ty::PressArea*> areas;
    ty::FindAll(areas);
    state.counters["allocs_per_press"] = presses ? double(allocations) / double(presses) : 0.0;
    state.counters["picked"] = presses && press ? double(course.placement->picked) / double(presses) : 0.0;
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
