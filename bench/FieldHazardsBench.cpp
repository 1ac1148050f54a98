// BM_FieldHazardStep/<kind>: whole frames (one 0.02 s physics step each) of a figure's limb held inside the
// trigger of one field or effect hazard — 0: the electric field (the hips in its band, so a shock every
// shockTime + moveTime: freeze, drag, coins, sparks), 1: the flame thrower (push, base hits, one burn),
// 2: the fan (a push every step) — with the hazard's moving looks running (arcs, fire, rotor, streaks).
// Reports heap allocations per frame as allocs_per_frame after a warm-up in which every pooled coin,
// spark and routine frame has been used once.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/FrameRunner.h"
#include "content/CourseLayers.h"
#include "content/HazardTemplates.h"
#include "content/PoolTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SceneGraphics.h"
#include "game/Course/BurningRagdoll.h"
#include "game/Course/Obstacle.h"
#include "game/Course/Ragdoll.h"
#include "game/SaveLoad/Player.h"

namespace {

using ty::Vec3;

struct Field {
    const char* kind;
    Vec3 limbAt;  // in the hazard's trigger, the hazard at the origin
    Vec3 hipsAt;
};

const Field kFields[] = {
    {"electricShock", {0, 1.1f, 0.3f}, {5, 1.1f, -0.5f}},
    {"flameThrower", {0, 0, 1.0f}, {5, 50, 0}},
    {"ventilator", {0, 1.5f, 0.2f}, {5, 50, 0}},
};

void BM_FieldHazardStep(benchmark::State& state) {
    const Field& field = kFields[state.range(0)];
    ty::bench::BenchEngine bench({.folder = "tumbleyard-bench-field-hazard"});
    ty::Engine& engine = bench.GetEngine();
    engine.AddSystem<ty::PhysicsWorld>();
    engine.AddSystem<ty::SceneGraphics>();
    content::DefineCourseLayers();
    ty::SceneObject::Create("player").Add<KestroGames::Player>();
    // A small ring, so the warm-up shows every coin once (a pooled coin wakes on its first showing).
    content::ParticlePoolOptions pools;
    pools.coinPoolSize = 40;
    content::AddParticlePools(pools);

    ty::SceneObject& hipsObject = ty::SceneObject::Create("hips");
    hipsObject.GetTransform().SetPosition(field.hipsAt);
    hipsObject.Add<ty::SphereCollider>().SetRadius(0.1f);
    ty::RigidBody& hips = hipsObject.Add<ty::RigidBody>();
    hips.SetUseGravity(false);
    hips.SetSleepThresholds(0.0f, 0.0f);
    ty::SceneObject& controller = ty::SceneObject::Create("figure");
    controller.SetActive(false);  // no puppet here: its rest check and resets stay off
    Ragdoll& ragdoll = controller.Add<Ragdoll>();
    ragdoll.hips = &hips;
    Ragdoll::Instance = &ragdoll;
    auto& burn = ty::SceneObject::Create("figure look").Add<KestroGames::Tumbleyard::BurningRagdoll>();
    ragdoll.BurningRagdoll = &burn;

    // The limb is held where it is (kinematic), so the hazard acts on it every step for as long as we like.
    ty::SceneObject& limb = ty::SceneObject::Create("limb");
    limb.SetLayer(content::CourseLayer::Ragdoll);
    limb.GetTransform().SetPosition(field.limbAt);
    limb.Add<ty::BoxCollider>().SetSize(Vec3(0.2f));
    limb.Add<ty::RigidBody>().SetKinematic(true);

    ty::SceneObject& hazard =
        ty::Clone(*content::HazardTemplate(field.kind), Vec3(0.0f), ty::IdentityRotation());
    hazard.Get<KestroGames::Tumbleyard::Obstacle>()->SetConvex(false);

    for (int i = 0; i < 3000; ++i) {  // 60 s: shocks, hits and every pooled copy used
        hips.GetTransform().SetPosition(field.hipsAt);
        engine.Frame(0.02f);
    }
    const ty::bench::MeasuredFrames measured =
        ty::bench::MeasureFrames(state, [&engine](ty::bench::InstructionWindow&) { engine.Frame(0.02f); });
    state.counters["allocs_per_frame"] = measured.AllocationsPerFrame();
    state.SetLabel(field.kind);
}

}  // namespace

BENCHMARK(BM_FieldHazardStep)->DenseRange(0, 2)->Iterations(6000)->Unit(benchmark::kMicrosecond);
