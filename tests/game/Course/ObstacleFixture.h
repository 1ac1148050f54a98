// ObstacleFixture: the small course the hazard tests stand on — the course's layers, a coin pool, a
// stand-in figure (one limb on layer "Ragdoll" and a separate hips body whose speed the test sets), and
// hazards built from a box on a kinematic body.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/CourseLayers.h"
#include "content/PoolTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/press/PressRouter.h"
#include "engine/render/SceneGraphics.h"
#include "game/Course/Obstacle.h"
#include "game/Course/Ragdoll.h"
#include "game/Template/ParticlePool.h"
#include "support/EngineTest.h"

namespace obstacle_testing {

using KestroGames::Tumbleyard::Obstacle;
using ty::Vec3;

// A hazard that writes down what the base hands to the kinds' hooks, and the figure's health at each
// counted solid hit (so the order push → damage shows).
class RecordingHazard : public Obstacle {
  public:
    struct Hit {
        float time;
        float healthBefore;
        std::vector<ty::ContactPoint> points;
    };
    std::vector<Hit> solidHits;
    std::vector<std::string> calls;
    std::vector<float> hitTimes;  // every counted hit, solid or trigger
    bool errorSeen = false;

    void RagdollColliderHandling(const ty::Contact& collision) override {
        Hit hit{ty::Time::Now(), Ragdoll::Instance ? Ragdoll::Instance->currentHealth : 0.0f, {}};
        hit.points.assign(collision.points.begin(), collision.points.end());
        solidHits.push_back(std::move(hit));
    }
    using Obstacle::RagdollColliderHandling;
    void RagdollColliderHandling() override {
        calls.push_back("hit");
        hitTimes.push_back(ty::Time::Now());
        Obstacle::RagdollColliderHandling();
    }
    // The hooks run right after the flag was written, so they see every value it takes within a step.
    void Collision(const ty::Contact& c) override {
        calls.push_back("Collision " + c.otherObject->Name());
        errorSeen = errorSeen || error;
    }
    void Trigger(ty::Collider& other) override {
        calls.push_back("Trigger " + other.GetObject().Name());
        errorSeen = errorSeen || error;
    }
    void RagdollTriggerExit(ty::Collider& other) override {
        calls.push_back("RagdollTriggerExit " + other.GetObject().Name());
    }
    void CollisionExit() override {
        calls.push_back("CollisionExit");
        Obstacle::CollisionExit();
    }
    void ResetRagdoll() override { calls.push_back("ResetRagdoll"); }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};

// Sets its body's velocity before every step, so the hips keep exactly the speed a test asks for.
class HoldVelocity : public ty::Component {
  public:
    Vec3 velocity{0.0f};
    void OnPhysicsStep() override { Get<ty::RigidBody>()->SetVelocity(velocity); }
};

class ObstacleTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        engine.AddSystem<ty::PhysicsWorld>();
        engine.AddSystem<ty::PressRouter>();
        engine.AddSystem<ty::SceneGraphics>();
    }

    void SetUp() override {
        EngineTest::SetUp();
        content::DefineCourseLayers();
    }

    static int LayerOf(const char* name) { return ty::Layers::Index(name); }

    // The figure: `hips` floats far away on its own (its speed is the test's to set); `limb` is a box on
    // layer "Ragdoll" that touches hazards.
    void MakeFigure(Vec3 limbAt, Vec3 limbSize = Vec3(0.4f), bool limbFalls = true) {
        ty::SceneObject& hipsObject = ty::SceneObject::Create("hips");
        hipsObject.GetTransform().SetPosition(Vec3(0, 50, 0));
        hipsObject.Add<ty::SphereCollider>().SetRadius(0.1f);
        hips = &hipsObject.Add<ty::RigidBody>();
        hips->SetUseGravity(false);
        hips->SetSleepThresholds(0.0f, 0.0f);
        hipsSpeed = &hipsObject.Add<HoldVelocity>();
        // The stand-in has no puppet, so its controller never wakes: no rest check, no resets.
        ty::SceneObject& controller = ty::SceneObject::Create("figure controller");
        controller.SetActive(false);
        ragdoll = &controller.Add<Ragdoll>();
        ragdoll->hips = hips;
        Ragdoll::Instance = ragdoll;

        limb = &ty::SceneObject::Create("limb");
        limb->SetLayer(content::CourseLayer::Ragdoll);
        limb->GetTransform().SetPosition(limbAt);
        limbCollider = &limb->Add<ty::BoxCollider>();
        limbCollider->SetSize(limbSize);
        limbBody = &limb->Add<ty::RigidBody>();
        limbBody->SetUseGravity(limbFalls);
        limbBody->SetSleepThresholds(0.0f, 0.0f);
        limbBody->SetMass(5.0f);
    }

    void SetHipsSpeed(float speed) { hipsSpeed->velocity = Vec3(0, 0, speed); }

    // A hazard: a box of `size` on a kinematic body, on layer "Obstacle", placed (not in edit mode).
    // `configure` runs before the hazard wakes.
    template <typename Kind = RecordingHazard>
    Kind& MakeHazard(Vec3 at, Vec3 size, bool trigger = false, const std::string& name = "hazard",
                     const std::function<void(Kind&)>& configure = {}) {
        ty::SceneObject& o = ty::SceneObject::Create(name);
        o.SetActive(false);
        o.SetLayer(content::CourseLayer::Obstacle);
        o.GetTransform().SetPosition(at);
        auto& box = o.Add<ty::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        o.Add<ty::RigidBody>().SetKinematic(true);
        Kind& hazard = o.Add<Kind>();
        hazard.damage = 1.0f;
        hazard.minHipsVelocity = 1.0f;
        if (configure)
            configure(hazard);
        o.SetActive(true);
        return hazard;
    }

    // The coin pool with its coins and bursts placed exactly at the asked-for point.
    void MakeCoinPool(int coins = 40) {
        content::ParticlePoolOptions options;
        options.coinPoolSize = coins;
        options.hitPoolSize = 4;
        pool = content::AddParticlePools(options).pool;
        pool->coinHeight = 0.0f;
        pool->hitHeight = 0.0f;
    }

    int ActiveCoins() const {
        int n = 0;
        for (size_t i = 0; i < pool->coinsPool.Size(); ++i)
            n += pool->coinsPool.At(i)->GetObject().IsActive() ? 1 : 0;
        return n;
    }

    // The next `count` coins the pool will hand out, in order.
    std::vector<ty::RigidBody*> NextCoins(int count) const {
        std::vector<ty::RigidBody*> out;
        for (int i = 0; i < count; ++i)
            out.push_back(pool->coinsPool.At(size_t(i)));
        return out;
    }

    static ty::ClipRef Clip(double seconds) {
        const int rate = 1000;
        return std::make_shared<ty::AudioClip>("test clip", rate,
                                               std::vector<float>(size_t(seconds * rate), 0.1f));
    }

    // `count` hit sounds of `seconds` each on the hazard's object.
    void GiveSounds(Obstacle& hazard, int count, double seconds) {
        for (int i = 0; i < count; ++i) {
            auto& source = hazard.GetObject().Add<ty::AudioSource>();
            source.SetClip(Clip(seconds));
            hazard.audioSource.emplace_back(&source);
        }
    }

    ty::SceneObject& StaticBox(const std::string& name, int layer, Vec3 at, Vec3 size) {
        ty::SceneObject& o = ty::SceneObject::Create(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(at);
        o.Add<ty::BoxCollider>().SetSize(size);
        return o;
    }

    ty::RigidBody* hips = nullptr;
    HoldVelocity* hipsSpeed = nullptr;
    Ragdoll* ragdoll = nullptr;
    ty::SceneObject* limb = nullptr;
    ty::BoxCollider* limbCollider = nullptr;
    ty::RigidBody* limbBody = nullptr;
    ParticlePool* pool = nullptr;
};

}  // namespace obstacle_testing
