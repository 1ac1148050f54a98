// BM_CourseStep_Ours / BM_CourseStep_Bare: the first course headless with all 300 coins falling at once.
// "Ours" runs whole engine frames of the real course scene (the figure's cycle, pools, camera, interface);
// every 2.5 s the 300 coins are thrown in again from above, so they keep falling. "Bare" steps the very
// same Bullet bodies (the course's own world) directly — no pose sync, no contact reports, no components —
// and lifts the same coins back up on the same schedule. Counters: game seconds per wall second, the cost
// of a fixed step, and (ours) heap allocations per steady-state frame.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>

#include "bench/AllocationCounter.h"
#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/Template/ParticlePool.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kThrowEverySteps = 125;  // 2.5 s: coins are still alive (3 s) when they are thrown again

struct Course {
    ty::Engine engine;
    explicit Course(const std::filesystem::path& folder) : engine(Options(folder)) {
        content::RegisterScenes();
        engine.GetScenes().LoadNow(engine.GetScenes().IndexOf(content::kCourseSceneName));
        // Past the first launch, so the figure tumbles while we measure.
        for (int i = 0; i < 120; ++i)
            engine.Frame(kFrame);
    }
    static ty::EngineOptions Options(const std::filesystem::path& folder) {
        ty::EngineOptions o;
        o.dataFolder = folder;
        o.seed = 3;
        return o;
    }
    // Where coin i is thrown from: spread over the course, above the ramps.
    static ty::Vec3 ThrowPoint(int i) {
        return ty::Vec3(0.0f, 14.0f + float(i % 6) * 0.5f, -6.0f + float(i % 25) * 0.5f);
    }
    void ThrowCoins() {
        ParticlePool* pool = ParticlePool::Instance.Get();
        if (!pool)
            return;
        for (int i = 0; i < int(pool->coinsPool.Size()); ++i)
            pool->SpawnCoin(ThrowPoint(i), ty::Vec3(0.0f));
    }
};

std::filesystem::path Folder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    return folder;
}

void BM_CourseStep_Ours(benchmark::State& state) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Warning);
    Course course(Folder("tumbleyard-bench-course-ours"));
    auto& clock = course.engine.GetClock();
    course.ThrowCoins();
    for (int i = 0; i < 300; ++i) {  // warm up: every pool, list and pair table at its size
        if (clock.physicsStepIndex % kThrowEverySteps == 0)
            course.ThrowCoins();
        course.engine.Frame(kFrame);
    }
    const uint64_t steps0 = clock.physicsStepIndex;
    const double game0 = clock.gameNow;
    uint64_t allocations = 0, frames = 0;
    uint64_t lastThrow = clock.physicsStepIndex;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (clock.physicsStepIndex - lastThrow >= kThrowEverySteps) {
            lastThrow = clock.physicsStepIndex;
            course.ThrowCoins();  // not a steady-state frame: coins come back into the world
            course.engine.Frame(kFrame);
            continue;
        }
        const uint64_t before = ty::bench::AllocationCount();
        course.engine.Frame(kFrame);
        allocations += ty::bench::AllocationCount() - before;
        ++frames;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double steps = double(clock.physicsStepIndex - steps0);
    state.counters["game_s_per_wall_s"] = (clock.gameNow - game0) / wall;
    state.counters["step_us"] = steps > 0 ? wall * 1e6 / steps : 0.0;
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

void BM_CourseStep_Bare(benchmark::State& state) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Warning);
    Course course(Folder("tumbleyard-bench-course-bare"));
    course.ThrowCoins();
    for (int i = 0; i < 3; ++i)
        course.engine.Frame(kFrame);  // the coins enter the world at the next step
    ty::PhysicsWorld* physics = course.engine.GetSystem<ty::PhysicsWorld>();
    btDiscreteDynamicsWorld& world = physics->BulletWorld();
    std::vector<btRigidBody*> coins;
    if (ParticlePool* pool = ParticlePool::Instance.Get()) {
        for (size_t i = 0; i < pool->coinsPool.Size(); ++i) {
            if (ty::RigidBody* body = pool->coinsPool.At(i); body && body->BulletBody()) {
                coins.push_back(body->BulletBody());
            }
        }
    }
    auto lift = [&coins] {
        for (size_t i = 0; i < coins.size(); ++i) {
            btTransform t = coins[i]->getWorldTransform();
            const ty::Vec3 p = Course::ThrowPoint(int(i));
            t.setOrigin(btVector3(p.x, p.y, p.z));
            coins[i]->setWorldTransform(t);
            coins[i]->setLinearVelocity(btVector3(0, 0, 0));
            coins[i]->setAngularVelocity(btVector3(0, 0, 0));
            coins[i]->activate(true);
        }
    };
    for (int i = 0; i < 250; ++i) {
        if (i % kThrowEverySteps == 0)
            lift();
        world.stepSimulation(0.02f, 1, 0.02f);
    }
    int64_t steps = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (steps % kThrowEverySteps == 0)
            lift();
        world.stepSimulation(0.02f, 1, 0.02f);
        ++steps;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["game_s_per_wall_s"] = wall > 0 ? double(steps) * 0.02 / wall : 0.0;
    state.counters["step_us"] = steps ? wall * 1e6 / double(steps) : 0.0;
    state.counters["coins"] = double(coins.size());
}

}  // namespace

BENCHMARK(BM_CourseStep_Ours)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CourseStep_Bare)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
