// BM_Ragdolls136_Ours / BM_Ragdolls136_Bare: Bullet's own benchmark-demo layout of 136 ragdolls dropped on
// the ground — rows of 16, 15, ... 1 figures 6 m apart, each row 7 m above and 2 m behind the one before,
// figures at the demo's size (3.5 times a person). A figure is 11 capsules joined by 10 limited joints.
// "Ours" builds every figure through the puppet layer (a dead Puppet: limp muscles, a small friction in
// each joint) and runs engine frames of one physics step; "Bare" builds the same bodies and joints (the
// six-axis spring joint our muscles use, with the same frames, limits, error reduction and limp friction)
// straight in a Bullet world set up as ours, and only steps it. Both run the same 500 steps from the drop
// and print awake_bodies, touching_manifolds and the processor time per body per step; ours prints heap
// allocations per step too, and how many of them Bullet's pooled allocator had to take from the heap.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BareWorld.h"
#include "bench/InstructionWindow.h"
#include "bench/ThreadClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsCapacity.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"

namespace {

using ty::Quat;
using ty::Vec3;

constexpr float kStep = 0.02f;
constexpr int kSteps = 500;
constexpr int kCensusEvery = 10;
constexpr float kFigureScale = 3.5f;
constexpr int kFirstRow = 16;          // 16 + 15 + ... + 1 = 136 figures
constexpr float kAngularDrag = 0.05f;  // the engine's default

using Clock = ty::bench::ThreadClock;

// One capsule of the figure, in a person's size with the feet at the origin; the figure stands along +y.
struct Part {
    const char* name;
    bool alongX;     // arms lie along x, the rest stands along y
    float radius;    // m
    float height;    // m, the whole capsule
    Vec3 centre;     // m
    float mass;      // kg
    int parent;      // -1 for the pelvis
    Vec3 joint;      // m, the pivot to the parent
    Vec3 low, high;  // degrees about the joint frame's axes (bend, swing, twist)
};

const Part kParts[] = {
    {"pelvis", false, 0.15f, 0.40f, {0.0f, 1.00f, 0.0f}, 10.0f, -1, {}, {}, {}},
    {"spine",
     false,
     0.15f,
     0.40f,
     {0.0f, 1.42f, 0.0f},
     10.0f,
     0,
     {0.0f, 1.21f, 0.0f},
     {-30, -20, -20},
     {30, 20, 20}},
    {"head",
     false,
     0.10f,
     0.25f,
     {0.0f, 1.82f, 0.0f},
     5.0f,
     1,
     {0.0f, 1.66f, 0.0f},
     {-40, -30, -45},
     {40, 30, 45}},
    {"left thigh",
     false,
     0.07f,
     0.46f,
     {-0.18f, 0.60f, 0.0f},
     7.0f,
     0,
     {-0.18f, 0.82f, 0.0f},
     {-90, -30, -20},
     {30, 30, 20}},
    {"left shin",
     false,
     0.06f,
     0.36f,
     {-0.18f, 0.18f, 0.0f},
     4.0f,
     3,
     {-0.18f, 0.365f, 0.0f},
     {0, 0, 0},
     {130, 0, 0}},
    {"right thigh",
     false,
     0.07f,
     0.46f,
     {0.18f, 0.60f, 0.0f},
     7.0f,
     0,
     {0.18f, 0.82f, 0.0f},
     {-90, -30, -20},
     {30, 30, 20}},
    {"right shin",
     false,
     0.06f,
     0.36f,
     {0.18f, 0.18f, 0.0f},
     4.0f,
     5,
     {0.18f, 0.365f, 0.0f},
     {0, 0, 0},
     {130, 0, 0}},
    {"left upper arm",
     true,
     0.05f,
     0.33f,
     {-0.35f, 1.50f, 0.0f},
     3.0f,
     1,
     {-0.18f, 1.50f, 0.0f},
     {-90, -80, -30},
     {90, 30, 30}},
    {"left forearm",
     true,
     0.04f,
     0.30f,
     {-0.68f, 1.50f, 0.0f},
     2.0f,
     7,
     {-0.52f, 1.50f, 0.0f},
     {-130, 0, 0},
     {0, 0, 0}},
    {"right upper arm",
     true,
     0.05f,
     0.33f,
     {0.35f, 1.50f, 0.0f},
     3.0f,
     1,
     {0.18f, 1.50f, 0.0f},
     {-90, -30, -30},
     {90, 80, 30}},
    {"right forearm",
     true,
     0.04f,
     0.30f,
     {0.68f, 1.50f, 0.0f},
     2.0f,
     9,
     {0.52f, 1.50f, 0.0f},
     {-130, 0, 0},
     {0, 0, 0}},
};
constexpr int kPartCount = int(std::size(kParts));

// Where each figure's feet start.
std::vector<Vec3> Layout() {
    std::vector<Vec3> feet;
    Vec3 at(0.0f, 1.0f, 0.0f);
    for (int row = kFirstRow; row > 0; --row) {
        const float offset = -float(row) * 6.0f * 0.5f;
        for (int i = 0; i < row; ++i)
            feet.push_back(Vec3(offset + float(i) * 6.0f, at.y, at.z));
        at.y += 7.0f;
        at.z -= 2.0f;
    }
    return feet;
}

Vec3 Scaled(const Vec3& v) {
    return v * kFigureScale;
}

// The muscle settings our figure uses for a part; the bare joint is set up from the same values.
ty::MuscleSettings Settings(const Part& p) {
    ty::MuscleSettings s;
    s.limits.lowDegrees = p.low;
    s.limits.highDegrees = p.high;
    return s;
}

// The ground: a static box whose top face is the plane y = 0.
constexpr float kGroundHalf = 400.0f;
constexpr float kGroundDepth = 10.0f;

// ---- ours ----

void BuildFigure(const Vec3& feet, int index) {
    ty::SceneObject& root = ty::SceneObject::Create("figure " + std::to_string(index));
    root.GetTransform().SetPosition(feet);
    ty::SceneObject& target = ty::SceneObject::Create("target", &root.GetTransform());
    ty::SceneObject& bodies = ty::SceneObject::Create("bodies", &root.GetTransform());
    std::vector<ty::RigidBody*> rigidbodies;
    std::vector<ty::Transform*> bones;
    for (const Part& p : kParts) {
        ty::SceneObject& bone = ty::SceneObject::Create(p.name, &target.GetTransform());
        bone.GetTransform().SetLocalPosition(Scaled(p.parent < 0 ? p.centre : p.joint));
        bones.push_back(&bone.GetTransform());
        ty::SceneObject& o = ty::SceneObject::Create(p.name, &bodies.GetTransform());
        o.GetTransform().SetLocalPosition(Scaled(p.centre));
        auto& capsule = o.Add<ty::CapsuleCollider>();
        capsule.SetRadius(p.radius * kFigureScale);
        capsule.SetHeight(p.height * kFigureScale);
        capsule.SetAxis(p.alongX ? ty::Axis::X : ty::Axis::Y);
        auto& body = o.Add<ty::RigidBody>();
        body.SetMass(p.mass);
        body.SetAngularDrag(kAngularDrag);
        rigidbodies.push_back(&body);
    }
    auto& puppet = root.Add<ty::Puppet>();
    puppet.targetRoot = &target.GetTransform();
    for (int i = 0; i < kPartCount; ++i)
        puppet.AddMuscle(kParts[i].name, *rigidbodies[size_t(i)], *bones[size_t(i)], kParts[i].parent,
                         Settings(kParts[i]));
    puppet.SetState(ty::PuppetState::Dead);
    puppet.SetMode(ty::PuppetMode::Active);
}

void BM_Ragdolls136_Ours(benchmark::State& state) {
    ty::Log::SetConsoleLevel(ty::LogLevel::Warning);
    ty::EngineOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() / "tumbleyard-bench-ragdolls";
    auto engine = std::make_unique<ty::Engine>(options);
    auto& world = engine->AddSystem<ty::PhysicsWorld>();
    ty::SceneObject& ground = ty::SceneObject::Create("ground");
    ground.GetTransform().SetPosition(Vec3(0.0f, -kGroundDepth * 0.5f, 0.0f));
    ground.Add<ty::BoxCollider>().SetSize(Vec3(2 * kGroundHalf, kGroundDepth, 2 * kGroundHalf));
    const std::vector<Vec3> layout = Layout();
    // The whole pile is reserved before it is built, so that no measured step grows a table: every figure's
    // bodies and six-axis joints, and the broad-phase pairs of figures heaped against their neighbours.
    ty::PhysicsCapacity capacity;
    const int figures = int(layout.size());
    capacity.objects = figures * kPartCount + 1;
    capacity.joints = figures * (kPartCount - 1);
    // Up to two rows on each of the six axes (a limit and a motor).
    capacity.jointRows = capacity.joints * 12;
    capacity.pairs = 8192;
    world.Reserve(capacity);
    for (size_t i = 0; i < layout.size(); ++i)
        BuildFigure(layout[i], int(i));
    engine->AfterSceneLoad();  // the pile is built, as a scene load's builder would have

    ty::Clock& clock = engine->GetClock();
    engine->Frame(kStep);  // the bodies and joints enter the world, and the first step is taken
    const uint64_t steps0 = clock.physicsStepIndex;
    const uint64_t allocationsBefore = ty::bench::AllocationCount();
    const uint64_t bulletBefore = ty::BulletMemory::HeapAllocations();
    ty::bench::WorldCensus census;
    Clock::duration wall{};
    int64_t iterations = 0;
    {
        ty::bench::InstructionWindow window;
        for (auto _ : state) {
            const auto start = Clock::now();
            engine->Frame(kStep);
            wall += Clock::now() - start;
            if (++iterations % kCensusEvery == 0) {
                window.Close();
                census.Sample(world.BulletWorld());
                window.Open();
            }
        }
    }
    const double steps = double(clock.physicsStepIndex - steps0);
    const double bodies = double(layout.size()) * kPartCount;
    state.counters["steps"] = steps;
    state.counters["bodies"] = double(world.BodyCount());
    state.counters["us_per_body_step"] =
        steps > 0 ? std::chrono::duration<double, std::micro>(wall).count() / (steps * bodies) : 0.0;
    state.counters["allocs_per_step"] =
        steps > 0 ? double(ty::bench::AllocationCount() - allocationsBefore) / steps : 0.0;
    state.counters["bullet_allocs_per_step"] =
        steps > 0 ? double(ty::BulletMemory::HeapAllocations() - bulletBefore) / steps : 0.0;
    census.Report(state);
}

// ---- bare Bullet ----

float Radians(float degrees) {
    return degrees * SIMD_PI / 180.0f;
}

// The six-axis spring joint as our muscle joint sets it up, limp.
std::unique_ptr<btGeneric6DofSpring2Constraint> BareJoint(btRigidBody& parent, btRigidBody& child,
                                                          const Part& p, const Vec3& feet) {
    const ty::MuscleSettings s = Settings(p);
    const btTransform jointWorld = ty::ToBullet(feet + Scaled(p.joint), s.axes);
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
        parent, child, parent.getWorldTransform().inverse() * jointWorld,
        child.getWorldTransform().inverse() * jointWorld, RO_XYZ);
    for (int axis = 0; axis < 3; ++axis) {
        joint->setLimit(axis, 0.0f, 0.0f);
        joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    }
    for (int axis = 0; axis < 3; ++axis) {
        float low = -Radians(s.limits.highDegrees[axis]);
        float high = -Radians(s.limits.lowDegrees[axis]);
        if (axis == 1) {
            low = std::max(low, Radians(-85.0f));
            high = std::min(high, Radians(85.0f));
        }
        const int i = 3 + axis;
        joint->setLimit(i, low, high);
        joint->setParam(BT_CONSTRAINT_ERP, 0.8f, i);
        joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.6f, i);
        joint->enableMotor(i, s.limpFriction > 0.0f);
        joint->setServo(i, false);
        joint->setTargetVelocity(i, 0.0f);
        joint->setMaxMotorForce(i, s.limpFriction);
    }
    return joint;
}

void BM_Ragdolls136_Bare(benchmark::State& state) {
    ty::bench::BareWorld bare;
    btDiscreteDynamicsWorld& world = bare.World();
    btBoxShape groundShape(btVector3(kGroundHalf, kGroundDepth * 0.5f, kGroundHalf));
    groundShape.setMargin(0.04f);
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -kGroundDepth * 0.5f, 0)));
    bare.AddStatic(ground, 1, -1);

    const float angular = 1.0f - std::pow(1.0f / (1.0f + kAngularDrag * kStep), 1.0f / kStep);
    const std::vector<Vec3> layout = Layout();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    for (const Vec3& feet : layout) {
        const size_t first = bodies.size();
        for (const Part& p : kParts) {
            const float r = p.radius * kFigureScale;
            const float cylinder = std::max(p.height * kFigureScale - 2.0f * r, 0.0f);
            if (p.alongX)
                shapes.push_back(std::make_unique<btCapsuleShapeX>(r, cylinder));
            else
                shapes.push_back(std::make_unique<btCapsuleShape>(r, cylinder));
            btVector3 inertia(0, 0, 0);
            shapes.back()->calculateLocalInertia(p.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, shapes.back().get(), inertia);
            info.m_startWorldTransform = ty::ToBullet(feet + Scaled(p.centre), ty::IdentityRotation());
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0.0f, angular);
            world.addRigidBody(body.get(), 1, -1);
            bodies.push_back(std::move(body));
        }
        for (int i = 0; i < kPartCount; ++i) {
            const Part& p = kParts[i];
            if (p.parent < 0)
                continue;
            joints.push_back(
                BareJoint(*bodies[first + size_t(p.parent)], *bodies[first + size_t(i)], p, feet));
            world.addConstraint(joints.back().get(), true);
        }
    }

    bare.Step(kStep);
    ty::bench::WorldCensus census;
    Clock::duration wall{};
    int64_t steps = 0;
    {
        ty::bench::InstructionWindow window;
        for (auto _ : state) {
            const auto start = Clock::now();
            bare.Step(kStep);
            wall += Clock::now() - start;
            if (++steps % kCensusEvery == 0) {
                window.Close();
                census.Sample(world);
                window.Open();
            }
        }
    }
    state.counters["steps"] = double(steps);
    state.counters["bodies"] = double(bodies.size());
    state.counters["us_per_body_step"] = steps > 0 ? std::chrono::duration<double, std::micro>(wall).count() /
                                                         (double(steps) * double(bodies.size()))
                                                   : 0.0;
    census.Report(state);
    for (auto& j : joints)
        world.removeConstraint(j.get());
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
    world.removeCollisionObject(&ground);
}

}  // namespace

BENCHMARK(BM_Ragdolls136_Ours)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ragdolls136_Bare)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
