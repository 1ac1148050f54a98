// BM_ObstacleCountedHit: one counted solid hit of a hazard — cool-down and speed test, damage, a hit sound
// from four sources, and three coins from a pool of 300 — called straight on a contact with four points.
// BM_ObstaclePressedStep: whole frames (one 0.02 s physics step each) of a figure's limb lying on a hazard
// while the hips move fast enough to count, so the contact stays and a hit counts every 0.2 s.
// Both report heap allocations per hit / frame as allocs_per_call, after every pooled coin has been shown
// once.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/FrameRunner.h"
#include "content/CourseLayers.h"
#include "content/PoolTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SceneGraphics.h"
#include "game/Course/Obstacle.h"
#include "game/Course/Ragdoll.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/ParticlePool.h"

namespace {

using KestroGames::Tumbleyard::Obstacle;
using ty::Vec3;

struct HazardCourse {
    explicit HazardCourse(const char* folder) : bench({.folder = folder}), engine(&bench.GetEngine()) {
        engine->AddSystem<ty::PhysicsWorld>();
        engine->AddSystem<ty::SceneGraphics>();
        content::DefineCourseLayers();
        // The wallet the coins pay into.
        ty::SceneObject::Create("player").Add<KestroGames::Player>();
        content::ParticlePoolOptions pools;
        pools.coinPoolSize = 300;
        content::AddParticlePools(pools);

        ty::SceneObject& hipsObject = ty::SceneObject::Create("hips");
        hipsObject.GetTransform().SetPosition(Vec3(0, 50, 0));
        hipsObject.Add<ty::SphereCollider>().SetRadius(0.1f);
        hips = &hipsObject.Add<ty::RigidBody>();
        hips->SetUseGravity(false);
        hips->SetDrag(0.0f);
        hips->SetSleepThresholds(0.0f, 0.0f);
        hips->SetVelocity(Vec3(0, 0, 3));
        ty::SceneObject& controller = ty::SceneObject::Create("figure");
        controller.SetActive(false);  // no puppet here: its rest check and resets stay off
        ragdoll = &controller.Add<Ragdoll>();
        ragdoll->hips = hips;
        Ragdoll::Instance = ragdoll;

        ty::SceneObject& h = ty::SceneObject::Create("hazard");
        h.SetLayer(content::CourseLayer::Obstacle);
        h.GetTransform().SetPosition(Vec3(0, -0.5f, 0));
        h.Add<ty::BoxCollider>().SetSize(Vec3(4, 1, 4));
        h.Add<ty::RigidBody>().SetKinematic(true);
        hazard = &h.Add<Obstacle>();
        hazard->damage = 3.0f;
        hazard->minHipsVelocity = 1.0f;
        const ty::ClipRef clip = ty::GameSounds::HitThud();
        for (int i = 0; i < 4; ++i) {
            auto& source = h.Add<ty::AudioSource>();
            source.SetClip(clip);
            hazard->audioSource.emplace_back(&source);
        }

        limb = &ty::SceneObject::Create("limb");
        limb->SetLayer(content::CourseLayer::Ragdoll);
        limb->GetTransform().SetPosition(Vec3(0, 0.2f, 0));
        limbCollider = &limb->Add<ty::BoxCollider>();
        limbCollider->SetSize(Vec3(0.4f));
        ty::RigidBody& body = limb->Add<ty::RigidBody>();
        body.SetMass(5.0f);
        body.SetSleepThresholds(0.0f, 0.0f);
    }

    ty::bench::BenchEngine bench;
    ty::Engine* engine;
    ty::RigidBody* hips = nullptr;
    Ragdoll* ragdoll = nullptr;
    Obstacle* hazard = nullptr;
    ty::SceneObject* limb = nullptr;
    ty::BoxCollider* limbCollider = nullptr;
};

void BM_ObstacleCountedHit(benchmark::State& state) {
    HazardCourse course("tumbleyard-bench-obstacle-hit");
    for (int i = 0; i < 10; ++i)
        course.engine->Frame(1.0f / 60.0f);
    const ty::ContactPoint points[4] = {
        {Vec3(-0.2f, 0, -0.2f)}, {Vec3(0.2f, 0, -0.2f)}, {Vec3(0.2f, 0, 0.2f)}, {Vec3(-0.2f, 0, 0.2f)}};
    ty::Contact contact;
    contact.thisCollider = course.hazard->Get<ty::BoxCollider>();
    contact.otherCollider = course.limbCollider;
    contact.otherObject = course.limb;
    contact.points = points;

    // Warm up: every coin of the ring shown once (a pooled copy wakes on its first showing).
    for (int i = 0; i < 120; ++i) {
        course.hazard->collisionTimer = -1.0e6f;
        course.hazard->RagdollCollision(contact);
    }
    const ty::bench::MeasuredFrames measured =
        ty::bench::MeasureFrames(state, [&](ty::bench::InstructionWindow&) {
            // Past the cool-down and the sound gate every time, so every call is a counted hit.
            course.hazard->collisionTimer = -1.0e6f;
            course.hazard->soundTimer = -1.0e6f;
            course.hazard->RagdollCollision(contact);
        });
    state.counters["allocs_per_call"] = measured.AllocationsPerFrame();
    benchmark::DoNotOptimize(course.ragdoll->currentHealth);
}

void BM_ObstaclePressedStep(benchmark::State& state) {
    HazardCourse course("tumbleyard-bench-obstacle-step");
    // Warm up: the contact made and every coin of the ring shown once (3 coins every 0.2 s).
    for (int i = 0; i < 1100; ++i) {
        course.hips->SetVelocity(Vec3(0, 0, 3));
        course.engine->Frame(0.02f);
    }
    const float healthBefore = course.ragdoll->currentHealth;
    const ty::bench::MeasuredFrames measured =
        ty::bench::MeasureFrames(state, [&](ty::bench::InstructionWindow&) {
            course.hips->SetVelocity(Vec3(0, 0, 3));
            course.engine->Frame(0.02f);
        });
    const double frames = double(measured.frames);
    state.counters["allocs_per_call"] = measured.AllocationsPerFrame();
    state.counters["hits_per_frame"] =
        frames > 0 ? double(healthBefore - course.ragdoll->currentHealth) / 3.0 / frames : 0.0;
}

}  // namespace

BENCHMARK(BM_ObstacleCountedHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObstaclePressedStep)->Unit(benchmark::kMicrosecond);
