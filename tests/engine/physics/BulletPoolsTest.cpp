// A world is sized up front: a pile of boxes that keeps reaching new highs of contacts steps without the
// heap, and a world that outgrows its capacity says so once per kind and goes on.
#include "engine/physics/BulletPools.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMemory.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

// Boxes dropped in a staggered column: the pile gains contacts step after step as it settles.
void DropPile(int boxes, std::vector<SceneObject*>* out = nullptr) {
    for (int i = 0; i < boxes; ++i) {
        SceneObject& o = SceneObject::Create("box");
        o.GetTransform().SetPosition(
            Vec3(0.31f * float(i % 3), 0.6f + 0.55f * float(i), 0.27f * float(i % 2)));
        o.Add<BoxCollider>().SetSize(Vec3(0.5f));
        o.Add<RigidBody>();
        if (out)
            out->push_back(&o);
    }
}

using BulletPoolsTest = PhysicsTest;

TEST_F(BulletPoolsTest, APileThatKeepsGainingContactsStepsWithoutTheHeap) {
    Ground();
    DropPile(60);
    // Bodies, shapes and their broadphase nodes come in with the first step.
    RunPhysicsSteps(2);
    const uint64_t before = BulletMemory::HeapAllocations();
    RunPhysicsSteps(250);
    // Only Bullet's two island lists, which double as they grow (a few times in a world's life, out of our
    // reach), may still take a block; unreserved, the solver's tables take about a hundred here.
    EXPECT_LE(BulletMemory::HeapAllocations() - before, 2u);
    EXPECT_GT(world_->TouchingPairCount(), 60u) << "the pile settled into many contacts";
}

// Coins coming out of their pool in play join the world's lists of objects and moving bodies; those are
// sized for the capacity's objects, so the joining never doubles them (a block the island lists wanted).
TEST_F(BulletPoolsTest, ObjectsJoiningUpToTheCapacityLeaveTheWorldsListsWhereTheyWere) {
    const int objects = world_->Capacity().objects;
    btDiscreteDynamicsWorld& bullet = world_->BulletWorld();
    const struct {
        const char* name;
        int capacity;
    } lists[] = {{"objects", bullet.getCollisionObjectArray().capacity()},
                 {"moving bodies", bullet.getNonStaticRigidBodies().capacity()}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        EXPECT_GE(list.capacity, objects);
    }
    DropPile(objects / 2);
    RunPhysicsSteps(1);
    EXPECT_EQ(bullet.getCollisionObjectArray().capacity(), lists[0].capacity);
    EXPECT_EQ(bullet.getNonStaticRigidBodies().capacity(), lists[1].capacity);
}

class SmallWorldTest : public PhysicsTest {
  protected:
    void AddSystems(Engine& engine) override {
        PhysicsCapacity small;
        small.objects = 8;
        small.pairs = 8;
        small.manifolds = 8;
        small.contactPoints = 8;
        world_ = &engine.AddSystem<PhysicsWorld>(small);
    }
};

TEST_F(SmallWorldTest, AWorldThatOutgrowsItsCapacitySaysSoOncePerKindAndGoesOn) {
    Ground();
    std::vector<SceneObject*> boxes;
    DropPile(20, &boxes);
    RunSeconds(4.0);
    for (const char* what : {"bodies and colliders", "overlapping pairs", "contact manifolds", "solver"})
        EXPECT_EQ(log_->Count(std::string(what)), 1) << what;
    EXPECT_EQ(log_->Count("outgrew"), 4);
    for (SceneObject* b : boxes) {
        const Vec3 p = b->GetTransform().Position();
        EXPECT_TRUE(IsFinite(p));
        EXPECT_GT(p.y, 0.0f) << "every box rests on the ground or on the pile";
    }
}

TEST_F(SmallWorldTest, ReservingMoreBeforeTheSceneGrowsKeepsTheLogQuiet) {
    PhysicsCapacity enough;
    enough.objects = 64;
    enough.pairs = 512;
    enough.manifolds = 512;  // the manifold pool keeps its size: only the list is reserved
    enough.contactPoints = 1024;
    world_->Reserve(enough);
    EXPECT_EQ(world_->Capacity().objects, 64);
    EXPECT_EQ(world_->Capacity().manifolds, 8) << "fixed when the world was made";
    Ground();
    DropPile(20);
    RunSeconds(4.0);
    EXPECT_EQ(log_->Count("outgrew"), 1) << "only the manifold pool, which Reserve cannot grow";
    EXPECT_EQ(log_->Count("contact manifolds"), 1);
}

}  // namespace
}  // namespace ty::testing
