// BM_SaveCourse: one course save of 200 placed hazards — the snapshot, the text, the write of a temporary
// with its fsync, the backup's link, the renames and the folder's fsync — on this machine's disk.
// BM_SaveCourseText: the same save without the file: the snapshot and the text alone, the part that is
// the game's work rather than the disk's (one fsync costs this machine's disk about 5 ms).
// BM_LoadCourse: one whole load of that save, from the read of the file to the last hazard placed (with a
// bench placement controller that copies a plain object per hazard, as the real one copies a template).
// BM_LoadCourseScene: the same load in the real course scene with the real placement controller and store:
// the file read and checked, and 200 hazards of the catalogue's kinds copied from their templates and
// placed (the frames the load waits between its steps are the scene's own, not counted).
// BM_SaveFrame: a frame in which a component asks for the periodic save, as the analytics' play-time step
// does; allocs_per_frame counts what such a frame takes from the heap: the snapshot's two lists, which the
// placement controller returns by value (the save's own text, paths and file calls take nothing).
#include <benchmark/benchmark.h>

#include "bench/FrameRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Transform.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/ObstacleStore.h"
#include "game/SaveLoad/CourseSaveStore.h"
#include "game/SaveLoad/CourseSaveText.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "game/SaveLoad/Player.h"
#include "game/SaveLoad/SaveHelper.h"

namespace {

using KestroGames::SaveHelper;
using KestroGames::SerializableVector3;

constexpr int kHazards = 200;

class BenchHazard : public ty::Component {
  public:
    int id = 0;
};

// Walks its list for a save and copies its template for each loaded hazard, as the real controller does.
class BenchPlacement : public KestroGames::Tumbleyard::ObstaclePlacement {
  public:
    ty::Ref<ty::SceneObject> hazardTemplate;

    ObstacleSnapshot SaveObstacles() override {
        ObstacleSnapshot snapshot;
        snapshot.first.reserve(spawnedObstacles.size());
        snapshot.second.reserve(spawnedObstacles.size());
        for (const ty::Ref<ty::Transform>& hazard : spawnedObstacles) {
            snapshot.first.push_back(hazard->GetObject().Get<BenchHazard>()->id);
            snapshot.second.push_back(SerializableVector3::FromVector(hazard->Position()));
        }
        return snapshot;
    }
    void LoadObstacles(const std::vector<int>& obstacles,
                       const std::vector<SerializableVector3>& positions) override {
        for (size_t i = 0; i < obstacles.size(); ++i) {
            ty::SceneObject& copy =
                ty::Clone(*hazardTemplate, positions[i].ToVector(), ty::IdentityRotation(), &GetTransform());
            copy.Get<BenchHazard>()->id = obstacles[i];
            spawnedObstacles.push_back(&copy.GetTransform());
        }
        OnGameLoaded.Raise();
    }
};

// Asks for a save in the frame after it is armed, as a timer's tick would.
class SaveAsker : public ty::Component {
  public:
    bool armed = false;
    void OnFrame() override {
        if (!armed)
            return;
        armed = false;
        SaveHelper::Instance->saveTimer = -SaveHelper::kSaveGap;
        SaveHelper::Instance->Save();
    }
};

struct SavedCourse {
    explicit SavedCourse(const char* folder) : bench({.folder = folder}), engine(&bench.GetEngine()) {
        scene = engine->GetScenes().Register("saves", [this] { Build(); });
        engine->GetScenes().LoadNow(scene);
        RunUntilLoaded();
    }

    void Build() {
        ty::SceneObject& root = ty::SceneObject::Create("course");
        root.SetActive(false);
        player = &ty::SceneObject::Create("Player", &root.GetTransform()).Add<KestroGames::Player>();
        placement = &ty::SceneObject::Create("Placement", &root.GetTransform()).Add<BenchPlacement>();
        ty::SceneObject& hazard = ty::SceneObject::CreateTemplate("hazard");
        hazard.Add<BenchHazard>();
        placement->hazardTemplate = &hazard;
        helper = &ty::SceneObject::Create("Save helper", &root.GetTransform()).Add<SaveHelper>();
        helper->obstaclePlacement = placement;
        helper->loadAtStart = true;
        asker = &ty::SceneObject::Create("asker", &root.GetTransform()).Add<SaveAsker>();
        root.SetActive(true);
    }

    void RunUntilLoaded() {
        while (!helper->IsLoadFinished())
            engine->Frame(1.0f / 60.0f);
    }

    // A course of kHazards, saved once so the next save has a file to keep as the backup.
    void PlaceAndSave() {
        std::vector<int> ids;
        std::vector<SerializableVector3> positions;
        for (int i = 0; i < kHazards; ++i) {
            ids.push_back(i % 14);
            positions.push_back({0.0f, -0.37f * float(i), 0.61f * float(i % 40) - 12.0f});
        }
        placement->LoadObstacles(ids, positions);
        player->money = 123456.75f;
        Save();
        Save();
    }

    void Save() {
        helper->saveTimer = -SaveHelper::kSaveGap;
        helper->Save();
    }

    ty::bench::BenchEngine bench;
    ty::Engine* engine;
    int scene = 0;
    KestroGames::Player* player = nullptr;
    BenchPlacement* placement = nullptr;
    SaveHelper* helper = nullptr;
    SaveAsker* asker = nullptr;
};

void BM_SaveCourse(benchmark::State& state) {
    SavedCourse course("tumbleyard-bench-save");
    course.PlaceAndSave();
    const uint64_t before = ty::bench::AllocationCount();
    int64_t saves = 0;
    for (auto _ : state) {
        course.Save();
        ++saves;
    }
    state.counters["allocs_per_save"] = double(ty::bench::AllocationCount() - before) / double(saves);
}
BENCHMARK(BM_SaveCourse)->Unit(benchmark::kMillisecond);

void BM_SaveCourseText(benchmark::State& state) {
    SavedCourse course("tumbleyard-bench-save-text");
    course.PlaceAndSave();
    std::string text;
    text.reserve(64 * 1024);
    for (auto _ : state) {
        const auto snapshot = course.placement->SaveObstacles();
        KestroGames::CourseSaveText::Write(text, course.player->money, snapshot.first, snapshot.second);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_SaveCourseText)->Unit(benchmark::kMicrosecond);

void BM_LoadCourse(benchmark::State& state) {
    SavedCourse course("tumbleyard-bench-load");
    course.PlaceAndSave();
    for (auto _ : state) {
        state.PauseTiming();
        course.engine->GetScenes().LoadNow(course.scene);
        // The load waits for two frame ends before it reads; those frames are not the load's work.
        course.engine->Frame(1.0f / 60.0f);
        state.ResumeTiming();
        course.RunUntilLoaded();
        if (course.placement->spawnedObstacles.size() != size_t(kHazards))
            state.SkipWithError("the load did not place every hazard");
    }
}
BENCHMARK(BM_LoadCourse)->Unit(benchmark::kMillisecond);

void BM_LoadCourseScene(benchmark::State& state) {
    ty::bench::BenchEngine bench({.folder = "tumbleyard-bench-load-scene"});
    ty::Engine& engine = bench.GetEngine();
    bench.OpenCourse();
    const int course = engine.GetScenes().ActiveIndex();
    bench.RunFrames(1);
    // Saved under a level the scene does not load by itself, so each measured load starts from an empty
    // course.
    constexpr int kLevel = 7;
    std::vector<int> ids;
    std::vector<SerializableVector3> positions;
    const auto& kinds = KestroGames::Tumbleyard::ObstacleStore::Instance->obstacleSettings;
    for (int i = 0; i < kHazards; ++i) {
        ids.push_back(kinds[size_t(i) % kinds.size()]->obstaclePrefab->id);
        positions.push_back({0.0f, 30.0f - 3.5f * float(i / 8), -10.0f + 3.5f * float(i % 8)});
    }
    std::string text;
    KestroGames::CourseSaveText::Write(text, 4321.0f, ids, positions);
    KestroGames::JsonSaveSystem::Save(text, "/KestroGamesSave/", kLevel);
    KestroGames::CourseBounds bounds;
    for (auto _ : state) {
        state.PauseTiming();
        engine.GetScenes().LoadNow(course);
        engine.Frame(1.0f / 60.0f);
        KestroGames::Tumbleyard::ObstaclePlacement& placement =
            *KestroGames::Tumbleyard::ObstaclePlacement::Instance;
        state.ResumeTiming();
        KestroGames::CourseSaveStore store;
        store.Open("/KestroGamesSave/", kLevel);
        const std::optional<KestroGames::CourseSave> save = store.Read(bounds);
        if (save)
            placement.LoadObstacles(save->ids, save->positions);
        if (placement.spawnedObstacles.size() != size_t(kHazards))
            state.SkipWithError("the load did not place every hazard");
    }
}
BENCHMARK(BM_LoadCourseScene)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveFrame(benchmark::State& state) {
    SavedCourse course("tumbleyard-bench-save-frame");
    course.PlaceAndSave();
    for (int i = 0; i < 120; ++i)
        course.engine->Frame(1.0f / 60.0f);
    const uint64_t before = ty::bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        course.asker->armed = true;
        course.engine->Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(ty::bench::AllocationCount() - before) / double(frames);
}
BENCHMARK(BM_SaveFrame)->Unit(benchmark::kMillisecond);

}  // namespace
