// BM_AutoplayMinute: one game minute of the autoplay on the first course with 40 placed hazards, the bot
// and its recorder as `tumbleyard --headless --autoplay` runs them, on this one thread. The 40 hazards (every
// kind in turn) are a course save written into a fresh data folder at set-up and placed by the course's
// own loader, as for a player coming back to a full course: the bot meets them as it would meet its own.
// They stand along the figure's way down: the arrangement data/demo-course.json tunes, and between each
// two of its spots down the course one more a little above the line joining them — each only where the
// placement controller would let a player put it down, else on the nearest place round it that it takes.
//
// Counters: x_real_time (game seconds per second of this thread's processor time; goal 50 and more),
// allocs_per_frame (heap allocations in frames that neither buy nor hold the recorder's minute read of the
// course save: the frames where the bot only looks or moves; goal 0), allocs_per_purchase (frames in which
// the wallet went down: a hazard, a machine, an upgrade bought), allocs_per_save_read (the recorder's
// minute frame), purchases, and allocs_all_frames over every frame. BM_AutoplayMinute_NoBot is the same
// minute without the bot: what is left between the two is the bot's. BM_AutoplayMinute_PairCensus is the
// minute with the bot once more, printing which pairs of parts the narrow phase spends its time on.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/InstructionWindow.h"
#include "bench/PairCensus.h"
#include "bench/ThreadClock.h"
#include "content/Autoplay.h"
#include "content/AutoplayRecorder.h"
#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/DemoCourse.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/physics/PhysicsWorld.h"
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
// A refused hazard tries again a ring further out, up to kMostTries places.
constexpr float kShiftStep = 1.25f;
constexpr int kMostTries = 64;
// Frames of a trial of a place: the moment a hazard is put down, before its parts go anywhere.
constexpr int kTrialFrames = 6;
// The course's loading and the first launch, before anything is measured.
constexpr int kWarmUpFrames = 600;

// Where a refused hazard tries next, in turn: rings round its first place in the course plane, each ring
// kShiftStep wider, eight places a ring, upwards first.
ty::Vec3 Shift(int tries) {
    if (tries == 0)
        return ty::Vec3(0.0f);
    const int ring = 1 + (tries - 1) / 8;
    constexpr float kDirections[8] = {90.0f, 45.0f, 135.0f, 0.0f, 180.0f, 315.0f, 225.0f, 270.0f};
    const float angle = glm::radians(kDirections[(tries - 1) % 8]);
    return kShiftStep * float(ring) * ty::Vec3(0.0f, std::sin(angle), std::cos(angle));
}

// A hazard's place: where the arrangement puts it first, and where it goes instead while the placement
// controller would refuse it there.
struct Place {
    ty::Vec3 first;
    int tries = 0;
    ty::Vec3 Position() const { return first + Shift(tries); }
};

std::vector<Place> PathPlaces() {
    std::ifstream in(content::DefaultDemoCourseFile());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ty::Vec3> spots;
    for (const content::DemoHazard& h : content::ReadDemoCourse(text.str(), "the demo course"))
        spots.push_back(h.position);
    // Down the course: from the start platform's height to the floor.
    std::sort(spots.begin(), spots.end(), [](const ty::Vec3& a, const ty::Vec3& b) { return a.y > b.y; });
    std::vector<Place> path;
    for (const ty::Vec3& spot : spots)
        path.push_back({spot});
    for (size_t i = 0; path.size() < size_t(kHazards) && spots.size() > 1; ++i) {
        const ty::Vec3& a = spots[i % (spots.size() - 1)];
        const ty::Vec3& b = spots[i % (spots.size() - 1) + 1];
        const float share = 0.5f / float(1 + i / (spots.size() - 1));
        path.push_back({a + (b - a) * share + ty::Vec3(0.0f, kAboveTheLine, 0.0f)});
    }
    return path;
}

// Writes the player's course save: the places' hazards, every kind of the store in turn.
bool WriteCourseSave(const std::vector<Place>& places) {
    const KestroGames::Tumbleyard::ObstacleStore& store = *KestroGames::Tumbleyard::ObstacleStore::Instance;
    std::vector<int> ids;
    std::vector<KestroGames::SerializableVector3> positions;
    for (size_t i = 0; i < places.size(); ++i) {
        ids.push_back(store.obstacleSettings[i % store.obstacleSettings.size()]->obstaclePrefab->id);
        const ty::Vec3 p = places[i].Position();
        positions.push_back({p.x, p.y, p.z});
    }
    std::string text;
    KestroGames::CourseSaveText::Write(text, 5000.0f, ids, positions);
    return KestroGames::JsonSaveSystem::Save(text, "/KestroGamesSave/", 0);
}

// The hazard standing at `position`, or null.
KestroGames::Tumbleyard::Obstacle* HazardAt(const ty::Vec3& position) {
    std::vector<KestroGames::Tumbleyard::Obstacle*> hazards;
    ty::FindAll(hazards);
    for (KestroGames::Tumbleyard::Obstacle* h : hazards) {
        if (!h->GetObject().IsTemplate() && glm::length(h->GetPosition() - position) < 1e-3f)
            return h;
    }
    return nullptr;
}

// Whether the placement controller would refuse the last of `places` among the others: the course is
// loaded afresh with all of them and the last is taken in hand as the controller takes a dragged hazard
// (edit look, placement errors checked); it is refused when its placement error shows in any of
// kTrialFrames. What counts is the moment it is put down: later on a swinging or pushing part may well
// reach a neighbour or a ramp (the hammer turns back there), which the player cannot stop either.
bool Refused(ty::Engine& engine, int course, const std::vector<Place>& places) {
    engine.GetScenes().LoadNow(course);
    KestroGames::Tumbleyard::Obstacle* hazard = nullptr;
    // The course's loader reads the save within its first frames.
    for (int f = 0; f < kTrialFrames && !hazard; ++f) {
        engine.Frame(kFrame);
        hazard = HazardAt(places.back().Position());
    }
    if (!hazard)
        return true;  // the loader did not place it (off the course)
    hazard->SetConvex(true);
    bool refused = false;
    for (int f = 0; f < kTrialFrames && !refused; ++f) {
        engine.Frame(kFrame);
        refused = hazard->error;
    }
    return refused;
}

enum class Watch { Nothing, Pairs };

// `withBot` false: the same course and recorder without the bot, the twin that shows the bot's own share.
// `Watch::Pairs` times every pair of the narrow phase and prints the census (its counting allocates).
void RunAutoplayMinute(benchmark::State& state, bool withBot, Watch watch = Watch::Nothing) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Error);
    // One folder per process, so two of these benchmarks can run side by side (callgrind runs them so).
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tumbleyard-bench-autoplay-minute-" + std::to_string(::getpid()));
    struct FreshFolder {
        std::filesystem::path path;
        explicit FreshFolder(std::filesystem::path p) : path(std::move(p)) { Clear(); }
        ~FreshFolder() { Clear(); }
        void Clear() const {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } fresh(folder);
    ty::EngineOptions options;
    options.dataFolder = folder;
    options.seed = 7;
    ty::Engine engine(options);
    content::RegisterScenes();
    const int course = engine.GetScenes().IndexOf(content::kCourseSceneName);
    engine.GetScenes().LoadNow(course);
    engine.Frame(kFrame);

    // The save the course's loader reads: 40 hazards, every kind of the store in turn, each where the
    // placement controller would let a player put it down. One at a time, as a player puts them down:
    // each tries its places until the controller would take it among the hazards already standing.
    const std::vector<Place> path = PathPlaces();
    std::vector<Place> places;
    int moves = 0;
    for (const Place& next : path) {
        places.push_back(next);
        for (;;) {
            if (!WriteCourseSave(places)) {
                state.SkipWithError("the course save could not be written");
                return;
            }
            if (!Refused(engine, course, places))
                break;
            if (++places.back().tries == kMostTries) {
                state.SkipWithError("a hazard found no place the placement controller would take");
                return;
            }
            ++moves;
        }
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
    std::unique_ptr<ty::bench::PairCensus> census;
    if (watch == Watch::Pairs)
        census = std::make_unique<ty::bench::PairCensus>(engine.GetSystem<ty::PhysicsWorld>()->Dispatcher());
    for (auto _ : state) {
        ty::bench::InstructionWindow measured;
        const double game0 = engine.GetClock().gameNow;
        const auto cpu0 = ty::bench::ThreadClock::now();
        const uint64_t cycles0 = ty::bench::PairCensus::Ticks();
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
        if (census)
            census->AddFrameCycles(ty::bench::PairCensus::Ticks() - cycles0);
    }
    if (census)
        std::fputs(census->Report(40).c_str(), stderr);
    state.counters["x_real_time"] = cpuSeconds > 0.0 ? gameSeconds / cpuSeconds : 0.0;
    state.counters["allocs_per_frame"] = lookingFrames ? double(lookingAllocs) / double(lookingFrames) : 0.0;
    state.counters["allocs_per_purchase"] = purchases ? double(purchaseAllocs) / double(purchases) : 0.0;
    state.counters["purchases"] = double(purchases);
    state.counters["allocs_per_save_read"] = reads ? double(readAllocs) / double(reads) : 0.0;
    state.counters["allocs_all_frames"] = frames ? double(allAllocs) / double(frames) : 0.0;
    state.counters["hazards_on_course"] = double(onCourse);
    if (const KestroGames::Player* player = KestroGames::Player::Instance.Get())
        state.counters["wallet"] = double(player->money);
    state.counters["places_refused"] = double(moves);
}

void BM_AutoplayMinute(benchmark::State& state) {
    RunAutoplayMinute(state, true);
}
void BM_AutoplayMinute_NoBot(benchmark::State& state) {
    RunAutoplayMinute(state, false);
}
void BM_AutoplayMinute_PairCensus(benchmark::State& state) {
    RunAutoplayMinute(state, true, Watch::Pairs);
}

}  // namespace

BENCHMARK(BM_AutoplayMinute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayMinute_NoBot)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplayMinute_PairCensus)->Unit(benchmark::kMillisecond)->Iterations(1);
