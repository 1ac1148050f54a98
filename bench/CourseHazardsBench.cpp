// BM_CourseHazards/N: the first course headless — its own hazards and the figure's cycle of launches,
// tumbles and resets — with N more hazards standing idle, away to the left of the course where neither the
// figure nor its coins reach (a grid of every kind in turn, 4 m apart). The counters say what an idle
// hazard costs: step_us and game_s_per_cpu_s (how many times faster than real time the course runs on one
// core; both from the thread's processor time, see ThreadClock) and,
// from the second run on, us_per_idle_hazard — the step's growth over the N = 0 run of the same process,
// divided by N; figure_min_z shows how far left the figure came (the idle grid starts at z = -20). For
// instructions, run each N under callgrind with --collect-atstart=no (only the measured
// frames are counted) and divide by the printed steps. awake_bodies and touching_manifolds show what the
// world holds.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "bench/BareWorld.h"
#include "bench/FrameRunner.h"
#include "bench/ThreadClock.h"
#include "content/DemoCourse.h"
#include "engine/core/Files.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/Ragdoll.h"

namespace {

constexpr int kMeasuredFrames = 600;  // 10 s of game time, a few launches
constexpr int kCensusEvery = 10;
constexpr int kIdleColumns = 12;
constexpr float kIdleSpacing = 4.0f;
const char* const kKinds[] = {"piston", "saw",          "toaster", "pressWall",  "hammer",
                              "spring", "flameThrower", "bomb",    "ventilator", "electricShock"};

using Clock = ty::bench::ThreadClock;

// The step time of the N = 0 run, for the slope of the runs after it.
std::optional<double> baseStepUs;

std::string Number(float v) {
    return std::to_string(v);
}

// The course's own arrangement with `idle` more hazards added, written as a course file in `folder`.
std::filesystem::path WriteCourse(const std::filesystem::path& folder, int idle) {
    const std::filesystem::path original = content::DemoCourseFile();
    const std::optional<std::string> text = ty::Files::ReadText(original);
    std::string json = "{\"hazards\": [";
    bool first = true;
    auto add = [&](const std::string& kind, const ty::Vec3& p, const ty::Vec3& r) {
        json += first ? "\n" : ",\n";
        first = false;
        json += "{\"kind\": \"" + kind + "\", \"position\": [" + Number(p.x) + ", " + Number(p.y) + ", " +
                Number(p.z) + "], \"rotation\": [" + Number(r.x) + ", " + Number(r.y) + ", " + Number(r.z) +
                "]}";
    };
    if (text) {
        for (const content::DemoHazard& h : content::ReadDemoCourse(*text, original.string()))
            add(h.kind, h.position, h.rotation);
    }
    for (int i = 0; i < idle; ++i) {
        const ty::Vec3 at(0.0f, 2.0f + float(i / kIdleColumns) * kIdleSpacing,
                          -20.0f - float(i % kIdleColumns) * kIdleSpacing);
        add(kKinds[size_t(i) % std::size(kKinds)], at, ty::Vec3(0.0f));
    }
    json += "\n]}\n";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "course-with-idle-hazards.json";
    std::ofstream(file) << json;
    return file;
}

void BM_CourseHazards(benchmark::State& state) {
    const int idle = int(state.range(0));
    // A folder of its own, so that runs in parallel (callgrind_pair.py) do not share a course file.
    ty::bench::BenchEngine bench(
        {.folder = "tumbleyard-bench-course-hazards-" + std::to_string(idle) + "-" + std::to_string(getpid()),
         .dataInSubfolder = true,
         .seed = 3});
    ty::Engine& engine = bench.GetEngine();
    content::UseDemoCourseFile(WriteCourse(bench.Folder(), idle));
    bench.OpenCourse();
    bench.RunFrames(300);  // past the first launch; every pool and pair table at its size

    ty::Clock& clock = engine.GetClock();
    btDiscreteDynamicsWorld& world = engine.GetSystem<ty::PhysicsWorld>()->BulletWorld();
    const uint64_t steps0 = clock.physicsStepIndex;
    const double game0 = clock.gameNow;
    ty::bench::WorldCensus census;
    Clock::duration wall{};
    int64_t frames = 0;
    float leftmost = 0.0f;  // how far towards the idle hazards the figure's hips came
    const ty::bench::MeasuredFrames measured =
        ty::bench::MeasureFrames(state, [&](ty::bench::InstructionWindow& window) {
            const auto start = Clock::now();
            engine.Frame(ty::bench::kBenchFrame);
            wall += Clock::now() - start;
            if (++frames % kCensusEvery == 0) {
                window.Close();
                census.Sample(world);
                if (Ragdoll* figure = Ragdoll::Instance.Get(); figure && figure->hips)
                    leftmost = std::min(leftmost, figure->hips->GetTransform().Position().z);
                window.Open();
            }
        });
    const double seconds = std::chrono::duration<double>(wall).count();
    const double steps = double(clock.physicsStepIndex - steps0);
    const double stepUs = steps > 0 ? seconds * 1e6 / steps : 0.0;
    state.counters["hazards"] = double(idle);
    state.counters["figure_min_z"] = leftmost;
    state.counters["steps"] = steps;
    state.counters["step_us"] = stepUs;
    state.counters["game_s_per_cpu_s"] = seconds > 0 ? (clock.gameNow - game0) / seconds : 0.0;
    state.counters["allocs_per_frame"] = measured.AllocationsPerFrame();
    if (idle == 0)
        baseStepUs = stepUs;
    else if (baseStepUs)
        state.counters["us_per_idle_hazard"] = (stepUs - *baseStepUs) / double(idle);
    census.Report(state);
    content::UseDemoCourseFile({});
}

}  // namespace

BENCHMARK(BM_CourseHazards)
    ->Arg(0)
    ->Arg(24)
    ->Arg(96)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);
