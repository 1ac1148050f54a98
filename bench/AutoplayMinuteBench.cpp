// BM_AutoplayMinute: one game minute of the autoplay on the first course with 40 placed hazards, the bot
// and its recorder as `tumbleyard --headless --autoplay` runs them, on this one thread. The 40 hazards (every
// kind in turn) are a course save written into a fresh data folder at set-up and placed by the course's
// own loader, as for a player coming back to a full course: the bot meets them as it would meet its own.
// They stand along the figure's way down: the arrangement data/demo-course.json tunes, and between each
// two of its spots down the course one more a little above the line joining them.
//
// Counters: x_real_time (game seconds per second of this thread's processor time; goal 50 and more),
// allocs_per_frame (heap allocations in frames that neither buy nor hold the recorder's minute read of the
// course save: the frames where the bot only looks or moves; goal 0), allocs_per_purchase (frames in which
// the wallet went down: a hazard, a machine, an upgrade bought), allocs_per_save_read (the recorder's
// minute frame), purchases, and allocs_all_frames over every frame. BM_AutoplayMinute_NoBot is the same
// minute without the bot: what is left between the two is the bot's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/ThreadClock.h"
#include "content/Autoplay.h"
#include "content/AutoplayRecorder.h"
#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/DemoCourse.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/ObstacleStore.h"
#include "game/SaveLoad/CourseSaveText.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "game/SaveLoad/Player.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerMinute = 3600;
constexpr int kHazards = 40;
constexpr float kAboveTheLine = 1.2f;
// The course's loading and the first launch, before anything is measured.
constexpr int kWarmUpFrames = 600;

std::vector<ty::Vec3> PathSpots() {
    std::ifstream in(content::DefaultDemoCourseFile());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ty::Vec3> spots;
    for (const content::DemoHazard& h : content::ReadDemoCourse(text.str(), "the demo course"))
        spots.push_back(h.position);
    // Down the course: from the start platform's height to the floor.
    std::sort(spots.begin(), spots.end(), [](const ty::Vec3& a, const ty::Vec3& b) { return a.y > b.y; });
    std::vector<ty::Vec3> path = spots;
    for (size_t i = 0; path.size() < size_t(kHazards) && spots.size() > 1; ++i) {
        const ty::Vec3& a = spots[i % (spots.size() - 1)];
        const ty::Vec3& b = spots[i % (spots.size() - 1) + 1];
        const float share = 0.5f / float(1 + i / (spots.size() - 1));
        path.push_back(a + (b - a) * share + ty::Vec3(0.0f, kAboveTheLine, 0.0f));
    }
    return path;
}

// `withBot` false: the same course and recorder without the bot, the twin that shows the bot's own share.
void RunAutoplayMinute(benchmark::State& state, bool withBot) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Error);
    const auto folder = std::filesystem::temp_directory_path() / "tumbleyard-bench-autoplay-minute";
    std::filesystem::remove_all(folder);
    ty::EngineOptions options;
    options.dataFolder = folder;
    options.seed = 7;
    ty::Engine engine(options);
    content::RegisterScenes();
    const int course = engine.GetScenes().IndexOf(content::kCourseSceneName);
    engine.GetScenes().LoadNow(course);
    engine.Frame(kFrame);

    // The save the course's loader reads: 40 hazards, every kind of the store in turn.
    const KestroGames::Tumbleyard::ObstacleStore& store = *KestroGames::Tumbleyard::ObstacleStore::Instance;
    const std::vector<ty::Vec3> spots = PathSpots();
    std::vector<int> ids;
    std::vector<KestroGames::SerializableVector3> positions;
    for (int i = 0; i < kHazards && i < int(spots.size()); ++i) {
        ids.push_back(store.obstacleSettings[size_t(i) % store.obstacleSettings.size()]->obstaclePrefab->id);
        positions.push_back({spots[size_t(i)].x, spots[size_t(i)].y, spots[size_t(i)].z});
    }
    std::string text;
    KestroGames::CourseSaveText::Write(text, 5000.0f, ids, positions);
    if (!KestroGames::JsonSaveSystem::Save(text, "/KestroGamesSave/", 0)) {
        state.SkipWithError("the course save could not be written");
        return;
    }
    engine.GetScenes().LoadNow(course);
    if (withBot)
        content::StartAutoplay(7);
    content::StartAutoplayRecorder(24.0 * 3600.0);
    for (int i = 0; i < kWarmUpFrames; ++i)
        engine.Frame(kFrame);
    std::vector<KestroGames::Tumbleyard::Obstacle*> placed;
    ty::FindAll(placed);
    const auto onCourse = std::count_if(placed.begin(), placed.end(),
                                        [](const auto* o) { return !o->GetObject().IsTemplate(); });

    content::AutoplayRecorder& recorder = *content::AutoplayRecorder::Instance;
    uint64_t lookingAllocs = 0, lookingFrames = 0, purchaseAllocs = 0, purchases = 0, readAllocs = 0,
             reads = 0, allAllocs = 0, frames = 0;
    double cpuSeconds = 0.0, gameSeconds = 0.0;
    for (auto _ : state) {
        const double game0 = engine.GetClock().gameNow;
        const auto cpu0 = ty::bench::ThreadClock::now();
        for (int f = 0; f < kFramesPerMinute; ++f) {
            const KestroGames::Player* player = KestroGames::Player::Instance.Get();
            const float wallet = player ? player->money : 0.0f;
            const size_t minuteReads = recorder.MemorySamples().size();
            const uint64_t before = ty::bench::AllocationCount();
            engine.Frame(kFrame);
            const uint64_t allocs = ty::bench::AllocationCount() - before;
            player = KestroGames::Player::Instance.Get();
            allAllocs += allocs;
            ++frames;
            if (recorder.MemorySamples().size() != minuteReads) {
                readAllocs += allocs;
                ++reads;
            } else if (player && player->money < wallet) {
                purchaseAllocs += allocs;
                ++purchases;
            } else {
                lookingAllocs += allocs;
                ++lookingFrames;
            }
        }
        cpuSeconds += std::chrono::duration<double>(ty::bench::ThreadClock::now() - cpu0).count();
        gameSeconds += engine.GetClock().gameNow - game0;
    }
    state.counters["x_real_time"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
    state.counters["allocs_per_frame"] = lookingFrames ? double(lookingAllocs) / double(lookingFrames) : 0.0;
    state.counters["allocs_per_purchase"] = purchases ? double(purchaseAllocs) / double(purchases) : 0.0;
    state.counters["purchases"] = double(purchases);
    state.counters["allocs_per_save_read"] = reads ? double(readAllocs) / double(reads) : 0.0;
    state.counters["allocs_all_frames"] = frames ? double(allAllocs) / double(frames) : 0.0;
    state.counters["hazards_on_course"] = double(onCourse);
}

void BM_AutoplayMinute(benchmark::State& state) {
    RunAutoplayMinute(state, true);
}
void BM_AutoplayMinute_NoBot(benchmark::State& state) {
    RunAutoplayMinute(state, false);
}

}  // namespace

BENCHMARK(BM_AutoplayMinute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayMinute_NoBot)->Unit(benchmark::kMillisecond)->Iterations(3);
