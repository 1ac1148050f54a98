// BM_PuppetStep: one engine frame holding one physics step with the course figure on the ground, in four
// set-ups: alive and standing (servos and the hips pin every step); kinematic, following a target that
// sways (a kinematic move per body every step); dead after a fall (limp joints, bodies asleep); and dead
// but kicked every 100 steps so that it keeps tumbling. Reports heap allocations per step (goal 0) and
// how many bodies sleep.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/FrameRunner.h"
#include "content/Humanoid.h"
#include "content/HumanoidParts.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

enum class Setup { AliveStanding, KinematicSwaying, DeadLying, DeadTumbling };

void BM_PuppetStep(benchmark::State& state, Setup setup) {
    ty::bench::BenchEngine bench(
        {.folder = "tumbleyard-bench-puppet", .consoleLevel = ty::LogLevel::Warning});
    ty::Engine& engine = bench.GetEngine();
    engine.AddSystem<ty::PhysicsWorld>();
    ty::SceneObject& ground = ty::SceneObject::Create("ground");
    ground.GetTransform().SetPosition(ty::Vec3(0, -0.5f, 0));
    ground.Add<ty::BoxCollider>().SetSize(ty::Vec3(20, 1, 20));
    content::HumanoidOptions figure;
    const bool dead = setup == Setup::DeadLying || setup == Setup::DeadTumbling;
    figure.state = dead ? ty::PuppetState::Dead : ty::PuppetState::Alive;
    figure.mode = setup == Setup::KinematicSwaying ? ty::PuppetMode::Kinematic : ty::PuppetMode::Active;
    ty::Puppet& puppet = content::BuildHumanoid(nullptr, figure);
    ty::Transform& chest = *puppet.muscles[size_t(content::HumanoidPart::UpperSpine)].target;

    const float step = ty::Time::PhysicsStep();
    float t = 0.0f;
    int frames = 0;
    auto frame = [&] {
        // Kicked up and sideways every 100 steps, the dead figure never settles.
        if (setup == Setup::DeadTumbling && ++frames % 100 == 0)
            puppet.muscles[0].rigidbody->Push(ty::Vec3(frames % 200 ? 3.0f : -3.0f, 6.0f, 2.0f),
                                              ty::ForceKind::VelocityChange);
        if (setup == Setup::KinematicSwaying)
            chest.SetLocalRotation(ty::AngleAxis(20.0f * std::sin(t * 2.0f), ty::Vec3(0, 0, 1)));
        engine.Frame(step);
        t += step;
    };
    for (int i = 0; i < 300; ++i)
        frame();  // settle: the dead figure falls and sleeps, every list reaches its size

    const ty::bench::MeasuredFrames measured =
        ty::bench::MeasureFrames(state, [&frame](ty::bench::InstructionWindow&) { frame(); });
    state.counters["allocs_per_step"] = measured.AllocationsPerFrame();
    int asleep = 0;
    for (const ty::Muscle& m : puppet.muscles)
        asleep += m.rigidbody->IsSleeping();
    state.counters["bodies_asleep"] = asleep;
    benchmark::DoNotOptimize(puppet.muscles[0].rigidbody->GetTransform().Position());
}

}  // namespace

BENCHMARK_CAPTURE(BM_PuppetStep, AliveStanding, Setup::AliveStanding)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PuppetStep, KinematicSwaying, Setup::KinematicSwaying)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PuppetStep, DeadLying, Setup::DeadLying)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PuppetStep, DeadTumbling, Setup::DeadTumbling)->Unit(benchmark::kMicrosecond);
