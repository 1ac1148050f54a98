// BM_CourseStep_Ours / BM_CourseStep_Bare: the first course headless, with every hazard that
// data/demo-course.json places, and all 300 coins falling at once.
// "Ours" runs whole engine frames of the real course scene (the figure's cycle, pools, camera, interface);
// every 2.5 s the 300 coins are thrown in again from above, so they keep falling, and each coin leaves the
// world 3 s after it came in, as its CoinParticle says. "Bare" steps the very same Bullet bodies (the
// course's own world, so the same world settings) directly — no pose sync, no contact reports, no
// components. So that it simulates what ours simulates, a first run of the whole course notes at the start
// of every Bullet step what had been done to each body since the step before — the figure launched, coins
// thrown or spawned, pooled coins put in or taken out of the world, hazards' kinematic parts moved, forces
// applied — and bare makes the same changes before the same steps; Bullet does the rest. Both print
// awake_bodies, touching_manifolds and touching_pairs (means per sampled step) so that a reader can see
// they simulate the same thing, and both print how many hazards (and of how many kinds) the course
// holds, so a reader sees what the arrangement file covered. Counters: game seconds per second of this
// thread's processor time (ThreadClock), the cost of a fixed step, bare's replayed changes per step, and
// (ours) heap allocations per steady-state frame, Bullet's and SQLite's included.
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
#include "game/Template/ParticlePool.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kThrowEverySteps = 125;  // 2.5 s: coins are still alive (3 s) when they are thrown again
constexpr float kStep = 0.02f;
constexpr int kCensusEvery = 10;
constexpr int kWarmUpFrames = 300;
constexpr int kMeasuredFrames = 1500;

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
        // Every pooled coin joins the world once, so that each has its Bullet body from here on.
        ThrowCoins();
        for (int i = 0; i < 3; ++i)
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

// Ours' warm-up: every pool, list and pair table at its size.
void WarmUpFrames(Course& course) {
    auto& clock = course.engine.GetClock();
    course.ThrowCoins();
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (clock.physicsStepIndex % kThrowEverySteps == 0)
            course.ThrowCoins();
        course.engine.Frame(kFrame);
    }
}

void BM_CourseStep_Ours(benchmark::State& state) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Warning);
    Course course(Folder("tumbleyard-bench-course-ours"));
    auto& clock = course.engine.GetClock();
    WarmUpFrames(course);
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

// What the game did to one body between two steps of a run of the whole course, as the step found it:
// moved or pushed it (a launch, a throw, a hazard's part moved by its code), put it in or took it out of
// the world (a pooled coin), or applied a force for the step (beyond gravity).
struct BodyChange {
    uint32_t step = 0;
    uint32_t body = 0;  // index in the course's rigid bodies, in FindAll order
    bool inWorld = false;
    bool moved = false;
    bool pushed = false;  // a force or torque for this step
    int group = 0, mask = 0, activation = 0;
    btTransform pose;
    btVector3 velocity, angularVelocity, force, torque;
};

// The course's rigid bodies in FindAll order: the same in two courses built from the same seed.
std::vector<btRigidBody*> CourseBodies() {
    std::vector<ty::RigidBody*> all;
    ty::FindAll(all, true);
    std::vector<btRigidBody*> bodies;
    for (ty::RigidBody* b : all)
        bodies.push_back(b->BulletBody());
    return bodies;
}

bool InWorld(const btRigidBody* b) {
    return b && b->getBroadphaseHandle();
}

// Runs the whole course from the bare side's start and notes, at the start of every Bullet step, each
// change made to a body since the step before — by the game or by the benchmark's own throws.
class ChangeRecorder {
  public:
    // The frames BM_CourseStep_Ours runs, from the course's start; `measuredFrom` is the first step of
    // its measured frames, counted from the start.
    std::vector<BodyChange> Record(uint32_t& measuredFrom) {
        Course course(Folder("tumbleyard-bench-course-record"));
        bodies_ = CourseBodies();
        after_.resize(bodies_.size());
        for (size_t i = 0; i < bodies_.size(); ++i)
            after_[i] = StateOf(bodies_[i]);
        btDiscreteDynamicsWorld& world = course.engine.GetSystem<ty::PhysicsWorld>()->BulletWorld();
        world.setInternalTickCallback(&ChangeRecorder::BeforeStep, this, true);
        world.setInternalTickCallback(&ChangeRecorder::AfterStep, this, false);
        auto& clock = course.engine.GetClock();
        WarmUpFrames(course);
        measuredFrom = step_;
        uint64_t lastThrow = clock.physicsStepIndex;
        for (int i = 0; i < kMeasuredFrames; ++i) {
            if (clock.physicsStepIndex - lastThrow >= kThrowEverySteps) {
                lastThrow = clock.physicsStepIndex;
                course.ThrowCoins();
            }
            course.engine.Frame(kFrame);
        }
        world.setInternalTickCallback(nullptr, nullptr, true);
        world.setInternalTickCallback(nullptr, nullptr, false);
        return std::move(changes_);
    }

  private:
    struct State {
        bool inWorld = false;
        btTransform pose;
        btVector3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
    };
    static State StateOf(const btRigidBody* b) {
        State s;
        s.inWorld = InWorld(b);
        if (b) {
            s.pose = b->getWorldTransform();
            s.velocity = b->getLinearVelocity();
            s.angularVelocity = b->getAngularVelocity();
        }
        return s;
    }
    static bool Same(const btTransform& a, const btTransform& b) {
        return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
               a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
    }
    static void BeforeStep(btDynamicsWorld* world, btScalar) {
        static_cast<ChangeRecorder*>(world->getWorldUserInfo())->NoteChanges();
    }
    static void AfterStep(btDynamicsWorld* world, btScalar) {
        auto* self = static_cast<ChangeRecorder*>(world->getWorldUserInfo());
        for (size_t i = 0; i < self->bodies_.size(); ++i)
            self->after_[i] = StateOf(self->bodies_[i]);
        ++self->step_;
    }
    void NoteChanges() {
        for (size_t i = 0; i < bodies_.size(); ++i) {
            const btRigidBody* b = bodies_[i];
            if (!b)
                continue;
            const State now = StateOf(b);
            const State& before = after_[i];
            BodyChange c;
            c.step = step_;
            c.body = uint32_t(i);
            c.inWorld = now.inWorld;
            c.moved = now.inWorld && (!Same(now.pose, before.pose) || now.velocity != before.velocity ||
                                      now.angularVelocity != before.angularVelocity);
            // Bullet has added gravity to the forces of awake bodies by now.
            const bool awake = b->isActive() && b->getInvMass() > 0;
            const btVector3 gravityForce = awake ? b->getGravity() / b->getInvMass() : btVector3(0, 0, 0);
            c.force = b->getTotalForce() - gravityForce;
            c.torque = b->getTotalTorque();
            c.pushed = now.inWorld && awake && (!c.force.fuzzyZero() || !c.torque.fuzzyZero());
            if (!c.moved && !c.pushed && now.inWorld == before.inWorld)
                continue;
            c.pose = now.pose;
            c.velocity = now.velocity;
            c.angularVelocity = now.angularVelocity;
            c.activation = b->getActivationState();
            if (const btBroadphaseProxy* proxy = b->getBroadphaseHandle()) {
                c.group = proxy->m_collisionFilterGroup;
                c.mask = proxy->m_collisionFilterMask;
            }
            changes_.push_back(c);
        }
    }

    std::vector<btRigidBody*> bodies_;
    std::vector<State> after_;
    std::vector<BodyChange> changes_;
    uint32_t step_ = 0;
};

// Makes the change in the bare world, as our world and the game made it in the recorded run.
void Apply(btDiscreteDynamicsWorld& world, btRigidBody& b, const BodyChange& c) {
    if (c.inWorld != InWorld(&b)) {
        if (c.inWorld)
            world.addRigidBody(&b, c.group, c.mask);
        else
            world.removeRigidBody(&b);
    }
    if (!c.inWorld)
        return;
    if (c.moved) {
        b.setWorldTransform(c.pose);
        if (!b.isStaticOrKinematicObject()) {
            b.setInterpolationWorldTransform(c.pose);
            b.setLinearVelocity(c.velocity);
            b.setAngularVelocity(c.angularVelocity);
        }
    }
    if (c.pushed) {
        b.applyCentralForce(c.force);
        b.applyTorque(c.torque);
    }
    if (b.getActivationState() != c.activation) {
        if (c.activation == ACTIVE_TAG)
            b.activate(true);
        else
            b.forceActivationState(c.activation);
    }
}

void BM_CourseStep_Bare(benchmark::State& state) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Warning);
    uint32_t measuredFrom = 0;
    const std::vector<BodyChange> changes = ChangeRecorder().Record(measuredFrom);
    Course course(Folder("tumbleyard-bench-course-bare"));
    btDiscreteDynamicsWorld& world = course.engine.GetSystem<ty::PhysicsWorld>()->BulletWorld();
    const std::vector<btRigidBody*> bodies = CourseBodies();
    std::vector<bool> inWorldAtStart;
    for (btRigidBody* b : bodies)
        inWorldAtStart.push_back(InWorld(b));
    size_t next = 0;
    uint32_t step = 0;
    auto advance = [&] {
        for (; next < changes.size() && changes[next].step == step; ++next) {
            if (btRigidBody* b = changes[next].body < bodies.size() ? bodies[changes[next].body] : nullptr)
                Apply(world, *b, changes[next]);
        }
        world.stepSimulation(kStep, 1, kStep);
        ++step;
    };
    while (step < measuredFrom)  // the steps of ours' warm-up
        advance();
    const size_t changesBefore = next;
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
    // Our world still holds its bodies as it left them: give it back that membership before it ends.
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i] && InWorld(bodies[i]) != inWorldAtStart[i]) {
            const btBroadphaseProxy* proxy = bodies[i]->getBroadphaseHandle();
            if (proxy)
                world.removeRigidBody(bodies[i]);
            else
                world.addRigidBody(bodies[i]);
        }
    }
    const double seconds = std::chrono::duration<double>(wall).count();
    state.counters["game_s_per_cpu_s"] = seconds > 0 ? double(steps) * kStep / seconds : 0.0;
    state.counters["step_us"] = steps ? seconds * 1e6 / double(steps) : 0.0;
    state.counters["steps"] = double(steps);
    state.counters["changes_per_step"] = steps ? double(next - changesBefore) / double(steps) : 0.0;
    census.Report(state);
    course.Report(state);
}

}  // namespace

// Both cover the same 25 s of game time (ten throws): frames of 1/60 s for ours, steps of 0.02 s for bare.
// Fixed counts keep a callgrind run as long as a native one.
BENCHMARK(BM_CourseStep_Ours)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);
BENCHMARK(BM_CourseStep_Bare)->Unit(benchmark::kMicrosecond)->Iterations(1250);
