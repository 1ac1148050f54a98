// BM_PhysicsStep_Ours / BM_PhysicsStep_Bare: one fixed 0.02 s physics step of a limp figure (11 capsule and
// sphere bodies on cone-twist joints) tumbling among 30 static hazard-sized boxes, with 300 small coins on a
// layer that ignores itself. "Ours" steps the engine's PhysicsWorld (pose sync, contact reports delivered to
// components); "Bare" builds the same bodies straight in a Bullet world set up as ours (BareWorld: bounds
// refreshed only for what moves, statics as sleeping collision objects, the same groups, damping, sleep and
// continuous-collision settings) and only steps it. Both kick the figure every 100 steps so that it keeps
// tumbling, and both print awake_bodies and touching_manifolds so that a reader can see they match. Ours
// reports heap allocations per step (operator new, Bullet's and SQLite's allocators together).
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BareWorld.h"
#include "bench/InstructionWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using ty::Quat;
using ty::Vec3;

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 25;
// At one kick per 100 steps and one census per 10, a run of 1500 steps after 25 of warm-up covers
// step numbers 25 to 1524: 15 kicks (steps 100 to 1500) and 150 samples.
constexpr int kMeasuredSteps = 1500;
constexpr int kKickEvery = 100;
constexpr int kCoinLayer = 8;
constexpr int kCensusEvery = 10;

// ---- the scene, described once and built twice ----

enum class Shape { Box, Sphere, CapsuleX, CapsuleY };
struct BodySpec {
    Shape shape;
    Vec3 size;  // box: full size; sphere: x = radius; capsule: x = radius, y = whole height
    Vec3 position;
    Quat rotation;
    float mass;  // 0: static
    bool coin;
};
// Parent and child are indices into Scene::bodies, so both builders must keep their body tables in
// the same order and length as that vector.
struct JointSpec {
    int parent, child;
    Vec3 pivot;  // world, in the figure's start pose
};
struct Scene {
    std::vector<BodySpec> bodies;
    std::vector<JointSpec> joints;
    int hips = 0;
};

// Both benchmarks build from this one list, so a change here reaches both worlds alike. The order
// is floor, course boxes, figure, coins; joints and hips hold indices into it, so bodies may only
// be appended.
Scene MakeScene() {
    Scene s;
    const Quat none = ty::IdentityRotation();
    // The floor's top lies at y = -9, below the lowest row of boxes at -7.2, so it catches what
    // tumbles off the course.
    s.bodies.push_back({Shape::Box, Vec3(30, 1, 40), Vec3(0, -9.5f, 8), none, 0, false});
    for (int i = 0; i < 30; ++i) {
        // Three boxes per row, each row 0.8 m lower and 1.6 m further along z. Box 5 is column 2
        // of row 1: x = 1.7, y = -0.8, z = 1.6, with a tilt of 5 % 5 * 6 - 12 = -12.
        Vec3 at(float(i % 3 - 1) * 1.7f, -float(i / 3) * 0.8f, float(i / 3) * 1.6f);
        s.bodies.push_back({Shape::Box, Vec3(1.4f, 0.5f, 1.2f), at,
                            ty::AngleAxis(float(i % 5) * 6.0f - 12.0f, Vec3(1, 0, 0)), 0, false});
    }
    // The figure, standing 2 m above the top of the course.
    const float up = 2.0f;
    s.hips = int(s.bodies.size());
    // Raises the body by `up` and returns its index for the joints. Joint pivots do not pass
    // through here, so each must add `up` itself or it would sit 2 m below its bodies.
    auto add = [&](Shape shape, Vec3 size, Vec3 at, float mass) {
        s.bodies.push_back({shape, size, at + Vec3(0, up, 0), none, mass, false});
        return int(s.bodies.size()) - 1;
    };
    int hips = add(Shape::CapsuleX, Vec3(0.12f, 0.36f, 0), Vec3(0, 1.0f, 0), 10);
    int lowerSpine = add(Shape::CapsuleX, Vec3(0.11f, 0.3f, 0), Vec3(0, 1.2f, 0), 8);
    int upperSpine = add(Shape::CapsuleX, Vec3(0.12f, 0.36f, 0), Vec3(0, 1.42f, 0), 8);
    int head = add(Shape::Sphere, Vec3(0.11f, 0, 0), Vec3(0, 1.7f, 0), 4);
    s.joints.push_back({hips, lowerSpine, Vec3(0, 1.1f + up, 0)});
    s.joints.push_back({lowerSpine, upperSpine, Vec3(0, 1.31f + up, 0)});
    s.joints.push_back({upperSpine, head, Vec3(0, 1.58f + up, 0)});
    // Pivots sit where the capsules' ends meet. For the right arm the elbow is at x = 0.48, which
    // is both 0.33 + 0.15 and 0.63 - 0.15, half of each 0.3 m capsule.
    for (float side : {-1.0f, 1.0f}) {
        int upperArm = add(Shape::CapsuleX, Vec3(0.05f, 0.3f, 0), Vec3(side * 0.33f, 1.45f, 0), 2);
        int lowerArm = add(Shape::CapsuleX, Vec3(0.045f, 0.3f, 0), Vec3(side * 0.63f, 1.45f, 0), 1.5f);
        int upperLeg = add(Shape::CapsuleY, Vec3(0.07f, 0.45f, 0), Vec3(side * 0.1f, 0.68f, 0), 6);
        int lowerLeg = add(Shape::CapsuleY, Vec3(0.06f, 0.45f, 0), Vec3(side * 0.1f, 0.23f, 0), 4);
        s.joints.push_back({upperSpine, upperArm, Vec3(side * 0.18f, 1.45f + up, 0)});
        s.joints.push_back({upperArm, lowerArm, Vec3(side * 0.48f, 1.45f + up, 0)});
        s.joints.push_back({hips, upperLeg, Vec3(side * 0.1f, 0.9f + up, 0)});
        s.joints.push_back({upperLeg, lowerLeg, Vec3(side * 0.1f, 0.455f + up, 0)});
    }
    // Coins over the course, falling onto the boxes.
    for (int i = 0; i < 300; ++i) {
        // A grid of 10 by 10 coins in three layers 0.6 m apart. Coin 234 is column 4, row 3, layer
        // 2: x = -0.25, y = 2.2, z = 4.5.
        Vec3 at(float(i % 10) * 0.5f - 2.25f, 1.0f + float(i / 100) * 0.6f, float((i / 10) % 10) * 1.5f);
        s.bodies.push_back({Shape::Box, Vec3(0.2f, 0.04f, 0.2f), at,
                            ty::AngleAxis(float(i) * 37.0f, Vec3(0, 1, 0)), 0.05f, true});
    }
    return s;
}

void LimitJoint(btConeTwistConstraint& j) {
    // Two swing spans and a twist span in radians, each to either side of the start pose: about 40
    // degrees of swing and 23 of twist.
    j.setLimit(0.7f, 0.7f, 0.4f);
}

// The sideways push changes sign with every kick: step 100 gives +20, step 200 gives -20. On the
// 10 kg hips alone the impulse is a velocity change of 2, 6 and 2.5 m/s, before the joints spread
// it over the figure.
void Kick(btRigidBody& hips, int step) {
    float side = (step / kKickEvery) % 2 ? 1.0f : -1.0f;
    // An impulse does not wake a Bullet body by itself, and a sleeping one would not move.
    hips.activate(true);
    hips.applyCentralImpulse(btVector3(side * 20.0f, 60.0f, 25.0f));
}

// ---- ours ----

class ContactCounter : public ty::Component {
  public:
    // The handlers only increment, so that the step's time shows the delivery of the reports and
    // not work done in them.
    void OnContactBegin(const ty::Contact&) override { ++contacts; }
    void OnContactStay(const ty::Contact&) override { ++contacts; }
    void OnTriggerStay(ty::Collider&) override { ++contacts; }
    uint64_t contacts = 0;
};

void BM_PhysicsStep_Ours(benchmark::State& state) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Warning);
    ty::EngineOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "tumbleyard-bench-physics";
    auto engine = std::make_unique<ty::Engine>(options);
    auto& world = engine->AddSystem<ty::PhysicsWorld>();
    engine->GetLayers().Define(kCoinLayer, "Coin");
    engine->GetLayers().SetCollide(kCoinLayer, kCoinLayer, false);

    Scene scene = MakeScene();
    // Parallel to scene.bodies, with null left for the statics, so that joint and hips indices can
    // be used directly.
    std::vector<ty::RigidBody*> bodies(scene.bodies.size(), nullptr);
    std::vector<ty::SceneObject*> objects;
    for (size_t i = 0; i < scene.bodies.size(); ++i) {
        const BodySpec& b = scene.bodies[i];
        ty::SceneObject& o = ty::SceneObject::Create(b.coin ? "coin" : "part");
        o.GetTransform().SetPositionAndRotation(b.position, b.rotation);
        switch (b.shape) {
            case Shape::Box:
                o.Add<ty::BoxCollider>().SetSize(b.size);
                break;
            case Shape::Sphere:
                o.Add<ty::SphereCollider>().SetRadius(b.size.x);
                break;
            case Shape::CapsuleX:
            case Shape::CapsuleY: {
                auto& c = o.Add<ty::CapsuleCollider>();
                c.SetRadius(b.size.x);
                c.SetHeight(b.size.y);
                c.SetAxis(b.shape == Shape::CapsuleX ? ty::Axis::X : ty::Axis::Y);
                break;
            }
        }
        // Statics get one too, so either side of a contact has a component to report to.
        o.Add<ContactCounter>();
        if (b.coin)
            o.SetLayer(kCoinLayer);
        if (b.mass > 0.0f) {
            auto& rb = o.Add<ty::RigidBody>();
            rb.SetMass(b.mass);
            if (b.coin)
                rb.SetContinuousCollision(true);
            bodies[i] = &rb;
        }
        objects.push_back(&o);
    }
    // The joints below dereference each BulletBody(), so the new bodies have to reach the Bullet
    // world first.
    world.Flush();
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints;
    for (const JointSpec& j : scene.joints) {
        ty::RigidBody& a = *bodies[size_t(j.parent)];
        ty::RigidBody& b = *bodies[size_t(j.child)];
        // The joint's frame in one body: the pivot in local coordinates, and the inverse rotation,
        // which makes the frame line up with the world's axes in the start pose. Both sides then
        // agree and the limits start from zero. For hips at y = 3 and a pivot at y = 3.1 the local
        // point is (0, 0.1, 0).
        auto local = [&j](ty::RigidBody& body) {
            const ty::Transform& t = body.GetTransform();
            return body.FrameInBulletBody(t.PointToLocal(j.pivot), glm::inverse(t.Rotation()));
        };
        auto joint =
            std::make_unique<btConeTwistConstraint>(*a.BulletBody(), *b.BulletBody(), local(a), local(b));
        LimitJoint(*joint);
        world.AddJoint(*joint, true);
        // The world was given only a reference; this vector owns the joint and must keep it until
        // RemoveJoint.
        joints.push_back(std::move(joint));
    }
    engine->AfterSceneLoad();  // the scene is built, as a scene load's builder would have

    // Warm-up steps count too, so the kicks fall on the same step numbers here and in the bare
    // run.
    int step = 0;
    for (; step < kWarmUpSteps; ++step)
        world.PhysicsStep(kStep);
    // The baselines are read after the warm-up, which leaves the first growth of lists and pools
    // out of the figures.
    uint64_t allocationsBefore = ty::bench::AllocationCount();
    uint64_t bulletBefore = ty::BulletMemory::HeapAllocations();
    int measured = 0;
    ty::bench::WorldCensus census;
    {
        ty::bench::InstructionWindow window;
        for (auto _ : state) {
            if (step % kKickEvery == 0)
                Kick(*bodies[size_t(scene.hips)]->BulletBody(), step);
            world.PhysicsStep(kStep);
            ++step;
            ++measured;
            if (measured % kCensusEvery == 0) {
                // The census walks the world, so the window is closed around it to keep its
                // instructions out of the step's count.
                window.Close();
                census.Sample(world.BulletWorld());
                window.Open();
            }
        }
    }
    // Taken before the first counter is stored, because state.counters is a map keyed by strings
    // and may allocate itself.
    uint64_t allocations = ty::bench::AllocationCount() - allocationsBefore;
    state.counters["allocs_per_step"] = double(allocations) / double(std::max(measured, 1));
    state.counters["bullet_allocs_per_step"] =
        double(ty::BulletMemory::HeapAllocations() - bulletBefore) / double(std::max(measured, 1));
    state.counters["reported_pairs"] = double(world.TouchingPairCount());
    state.counters["steps"] = double(measured);
    census.Report(state);
    // The joints refer to bodies that go with the engine, so they leave the world before the
    // reset.
    for (auto& j : joints)
        world.RemoveJoint(*j);
    engine.reset();
}

// ---- bare Bullet ----

std::unique_ptr<btCollisionShape> BareShape(const BodySpec& b) {
    switch (b.shape) {
        case Shape::Box: {
            Vec3 half = b.size * 0.5f;
            auto box = std::make_unique<btBoxShape>(ty::ToBullet(half));
            // A quarter of the thinnest half extent, at most 0.04. A coin, 0.02 thick from its
            // middle, gets 0.005; a course box, 0.25 from its middle, gets 0.04. A coin with the
            // full 0.04 would be all margin.
            box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.25f));
            return box;
        }
        case Shape::Sphere:
            return std::make_unique<btSphereShape>(b.size.x);
        case Shape::CapsuleX:
            // Bullet wants the length between the two cap centres, not the whole height: the hips'
            // 0.36 with radius 0.12 become 0.12.
            return std::make_unique<btCapsuleShapeX>(b.size.x, b.size.y - 2 * b.size.x);
        case Shape::CapsuleY:
            break;
    }
    return std::make_unique<btCapsuleShape>(b.size.x, b.size.y - 2 * b.size.x);
}

// Builds the same scene with Bullet objects owned by local vectors. Bullet keeps raw pointers to
// them, and `bare` is declared first and so destroyed last, which is why everything is taken out
// of the world by hand at the end.
void BM_PhysicsStep_Bare(benchmark::State& state) {
    ty::bench::BareWorld bare;
    btDiscreteDynamicsWorld& world = bare.World();

    Scene scene = MakeScene();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies(scene.bodies.size());
    const int coinGroup = 1 << kCoinLayer, otherGroup = 1;
    // The engine's default angular drag, converted as it converts it.
    const float angular = 1.0f - std::pow(1.0f / (1.0f + 0.05f * kStep), 1.0f / kStep);
    for (size_t i = 0; i < scene.bodies.size(); ++i) {
        const BodySpec& b = scene.bodies[i];
        shapes.push_back(BareShape(b));
        if (b.mass <= 0.0f) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            object->setWorldTransform(ty::ToBullet(b.position, b.rotation));
            bare.AddStatic(*object, otherGroup, -1);
            statics.push_back(std::move(object));
            // Leaves bodies[i] null, which the clean-up at the end checks for.
            continue;
        }
        btVector3 inertia(0, 0, 0);
        // Without this the inertia stays zero, which Bullet takes as a body that cannot rotate.
        shapes.back()->calculateLocalInertia(b.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform = ty::ToBullet(b.position, b.rotation);
        auto body = std::make_unique<btRigidBody>(info);
        // Bullet scales the spin by (1 - damping) to the power of the time step, so the drag is
        // converted to a loss per second: 1 - (1 / 1.001)^50, about 0.049, gives back the factor 1
        // / 1.001 in each 0.02 s step.
        body->setDamping(0.0f, angular);
        if (b.coin) {
            btVector3 lo, hi;
            shapes.back()->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 e = (hi - lo) * 0.5f;
            float smallest = std::min({e.x(), e.y(), e.z()});
            // A coin's smallest half extent is 0.02, so the sweep starts above 0.01 m of motion
            // per step, which is 0.5 m/s, with a sphere of radius 0.016.
            body->setCcdMotionThreshold(smallest * 0.5f);
            body->setCcdSweptSphereRadius(smallest * 0.8f);
            // Bullet needs each side's mask to accept the other's group. The coins' mask lacks
            // only their own bit, 256, so they meet everything but each other.
            world.addRigidBody(body.get(), coinGroup, ~coinGroup);
        } else {
            world.addRigidBody(body.get(), otherGroup, -1);
        }
        bodies[i] = std::move(body);
    }
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints;
    for (const JointSpec& j : scene.joints) {
        btRigidBody& a = *bodies[size_t(j.parent)];
        btRigidBody& b = *bodies[size_t(j.child)];
        // The pivot has no rotation in the world, and taking it into each body by the inverse pose
        // gives the same joint frames as in the engine's version.
        btTransform pivot(btQuaternion::getIdentity(), ty::ToBullet(j.pivot));
        auto joint = std::make_unique<btConeTwistConstraint>(a, b, a.getWorldTransform().inverse() * pivot,
                                                             b.getWorldTransform().inverse() * pivot);
        LimitJoint(*joint);
        // True turns off collisions between the two joined bodies. Neighbours overlap by design:
        // hips and lower spine are 0.2 m apart while their radii add up to 0.23, and contacts
        // would fight the joint.
        world.addConstraint(joint.get(), true);
        joints.push_back(std::move(joint));
    }

    int step = 0;
    for (; step < kWarmUpSteps; ++step)
        bare.Step(kStep);
    int measured = 0;
    ty::bench::WorldCensus census;
    {
        ty::bench::InstructionWindow window;
        for (auto _ : state) {
            if (step % kKickEvery == 0)
                Kick(*bodies[size_t(scene.hips)], step);
            bare.Step(kStep);
            ++step;
            ++measured;
            if (measured % kCensusEvery == 0) {
                window.Close();
                census.Sample(world);
                window.Open();
            }
        }
    }
    state.counters["steps"] = double(measured);
    census.Report(state);
    // Constraints go first, since removing one still touches the bodies it joins.
    for (auto& j : joints)
        world.removeConstraint(j.get());
    for (auto& b : bodies) {
        if (b)
            world.removeRigidBody(b.get());
    }
    for (auto& o : statics)
        world.removeCollisionObject(o.get());
}

}  // namespace

// The fixed count keeps the library from choosing its own by time, so both benchmarks run the same
// steps and kicks.
BENCHMARK(BM_PhysicsStep_Ours)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_Bare)->Iterations(kMeasuredSteps)->Unit(benchmark::kMicrosecond);
