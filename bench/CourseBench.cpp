// BM_CourseStep_Ours / BM_CourseStep_Bare: the first course headless, with every hazard that
// data/demo-course.json places, and all 300 coins falling at once.
// "Ours" runs whole engine frames of the real course scene (the figure's cycle, pools, camera, interface);
// every 2.5 s the 300 coins are thrown in again from above, so they keep falling, and each coin leaves the
// world 3 s after it came in, as its CoinParticle says. "Bare" steps the very same Bullet bodies (the
// course's own world, so the same world settings) directly — no pose sync, no contact reports, no
// components — throwing the same coins on the same schedule and taking each out of the world when its
// lifetime ends, as ours does. Both print awake_bodies and touching_manifolds (means per sampled step) so
// that a reader can see they simulate the same thing, and both print how many hazards (and of how many
// kinds) the course holds, so a reader sees what the arrangement file covered. Counters: game seconds per
// second of this thread's processor time (ThreadClock), the cost of a fixed step, and (ours) heap allocations
// per steady-state frame, Bullet's and SQLite's included.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BareWorld.h"
#include "bench/InstructionWindow.h"
#include "bench/ThreadClock.h"
#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/DemoCourse.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/Obstacle.h"
#include "game/Template/CoinParticle.h"
#include "game/Template/ParticlePool.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kThrowEverySteps = 125;  // 2.5 s: coins are still alive (3 s) when they are thrown again
constexpr float kStep = 0.02f;
constexpr int kCensusEvery = 10;

using Clock = ty::bench::ThreadClock;

struct Course {
    content::DemoCourseChoice demo;
    ty::Engine engine;
    explicit Course(const std::filesystem::path& folder) : engine(Options(folder)) {
        content::RegisterScenes();
        engine.GetScenes().LoadNow(engine.GetScenes().IndexOf(content::kCourseSceneName));
        // Past the first launch, so the figure tumbles while we measure.
        for (int i = 0; i < 120; ++i)
            engine.Frame(kFrame);
        std::vector<KestroGames::Tumbleyard::Obstacle*> placed;
        ty::FindAll(placed);
        std::set<int> ids;
        for (const KestroGames::Tumbleyard::Obstacle* obstacle : placed) {
            if (!obstacle->GetObject().IsTemplate()) {
                ++hazards;
                ids.insert(obstacle->id);
            }
        }
        kinds = int(ids.size());
    }
    int hazards = 0;
    int kinds = 0;
    void Report(benchmark::State& state) const {
        state.counters["course_hazards"] = double(hazards);
        state.counters["course_hazard_kinds"] = double(kinds);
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
    uint64_t allocations = 0, frames = 0, iterations = 0;
    uint64_t lastThrow = clock.physicsStepIndex;
    ty::bench::WorldCensus census;
    btDiscreteDynamicsWorld& world = course.engine.GetSystem<ty::PhysicsWorld>()->BulletWorld();
    Clock::duration wall{};
    {
        ty::bench::InstructionWindow window;
        for (auto _ : state) {
            const auto start = Clock::now();
            if (clock.physicsStepIndex - lastThrow >= kThrowEverySteps) {
                lastThrow = clock.physicsStepIndex;
                course.ThrowCoins();  // not a steady-state frame: coins come back into the world
                course.engine.Frame(kFrame);
            } else {
                const uint64_t before = ty::bench::AllocationCount();
                course.engine.Frame(kFrame);
                allocations += ty::bench::AllocationCount() - before;
                ++frames;
            }
            wall += Clock::now() - start;
            if (++iterations % kCensusEvery == 0) {
                window.Close();
                census.Sample(world);
                window.Open();
            }
        }
    }
    const double seconds = std::chrono::duration<double>(wall).count();
    const double steps = double(clock.physicsStepIndex - steps0);
    state.counters["game_s_per_cpu_s"] = seconds > 0 ? (clock.gameNow - game0) / seconds : 0.0;
    state.counters["step_us"] = steps > 0 ? seconds * 1e6 / steps : 0.0;
    state.counters["steps"] = steps;
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    census.Report(state);
    course.Report(state);
}

// One pooled coin as the bare side drives it: in the world from its throw until its lifetime ends.
struct BareCoin {
    btRigidBody* body;
    int group, mask;
    bool inWorld;
    int enteredAt;  // step of the throw that brought it into the world
};

void BM_CourseStep_Bare(benchmark::State& state) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Warning);
    Course course(Folder("tumbleyard-bench-course-bare"));
    course.ThrowCoins();
    for (int i = 0; i < 3; ++i)
        course.engine.Frame(kFrame);  // the coins enter the world at the next step
    ty::PhysicsWorld* physics = course.engine.GetSystem<ty::PhysicsWorld>();
    btDiscreteDynamicsWorld& world = physics->BulletWorld();
    std::vector<BareCoin> coins;
    int lifetimeSteps = 150;
    if (ParticlePool* pool = ParticlePool::Instance.Get()) {
        for (size_t i = 0; i < pool->coinsPool.Size(); ++i) {
            ty::RigidBody* body = pool->coinsPool.At(i);
            if (!body || !body->BulletBody() || !body->BulletBody()->getBroadphaseHandle())
                continue;
            if (const CoinParticle* coin = body->GetObject().Get<CoinParticle>())
                lifetimeSteps = int(coin->lifetime / kStep + 0.5f);
            const btBroadphaseProxy& proxy = *body->BulletBody()->getBroadphaseHandle();
            coins.push_back(
                {body->BulletBody(), proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask, true, 0});
        }
    }
    int step = 0;
    auto throwCoins = [&] {
        for (size_t i = 0; i < coins.size(); ++i) {
            BareCoin& c = coins[i];
            if (!c.inWorld) {
                world.addRigidBody(c.body, c.group, c.mask);
                c.inWorld = true;
                c.enteredAt = step;
            }
            btTransform t = c.body->getWorldTransform();
            const ty::Vec3 p = Course::ThrowPoint(int(i));
            t.setOrigin(btVector3(p.x, p.y, p.z));
            c.body->setWorldTransform(t);
            c.body->setInterpolationWorldTransform(t);
            c.body->setLinearVelocity(btVector3(0, 0, 0));
            c.body->setAngularVelocity(btVector3(0, 0, 0));
            c.body->activate(true);
        }
    };
    auto expire = [&] {
        for (BareCoin& c : coins) {
            if (c.inWorld && step - c.enteredAt > lifetimeSteps) {
                world.removeRigidBody(c.body);
                c.inWorld = false;
            }
        }
    };
    auto advance = [&] {
        if (step % kThrowEverySteps == 0)
            throwCoins();
        world.stepSimulation(kStep, 1, kStep);
        ++step;
        expire();
    };
    for (int i = 0; i < 250; ++i)
        advance();
    ty::bench::WorldCensus census;
    int64_t steps = 0;
    Clock::duration wall{};
    {
        ty::bench::InstructionWindow window;
        for (auto _ : state) {
            const auto start = Clock::now();
            advance();
            wall += Clock::now() - start;
            if (++steps % kCensusEvery == 0) {
                window.Close();
                census.Sample(world);
                window.Open();
            }
        }
    }
    // Ours takes its coins out of the world itself when the scene ends: give them back first.
    for (BareCoin& c : coins) {
        if (!c.inWorld)
            world.addRigidBody(c.body, c.group, c.mask);
    }
    const double seconds = std::chrono::duration<double>(wall).count();
    state.counters["game_s_per_cpu_s"] = seconds > 0 ? double(steps) * kStep / seconds : 0.0;
    state.counters["step_us"] = steps ? seconds * 1e6 / double(steps) : 0.0;
    state.counters["steps"] = double(steps);
    state.counters["coins"] = double(coins.size());
    census.Report(state);
    course.Report(state);
}

}  // namespace

// Both cover the same 25 s of game time (ten throws): frames of 1/60 s for ours, steps of 0.02 s for bare.
// Fixed counts keep a callgrind run as long as a native one.
BENCHMARK(BM_CourseStep_Ours)->Unit(benchmark::kMicrosecond)->Iterations(1500);
BENCHMARK(BM_CourseStep_Bare)->Unit(benchmark::kMicrosecond)->Iterations(1250);
