/*
 * Builds small machines of overlapping colliders and checks which pairs the physics world reports
 * when an Assembly sits on their root. Static and kinematic parts of one machine must make no
 * pair, while separate machines and dynamic bodies still meet as usual. Touches and broadphase
 * pairs are asked for only after physics steps have run, since the steps bring them up to date.
 */
#include "engine/physics/Assembly.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

// A small machine like a hazard: a static frame with a trigger over it, a kinematic part resting in the
// frame, and a second kinematic part touching the first — all overlapping, all under one Assembly.
struct Machine {
    SceneObject* root;
    SceneObject* trigger;
    SceneObject* part;
    SceneObject* lid;
};

class AssemblyTest : public PhysicsTest {
  protected:
    // Heights relative to the root: the frame spans -0.25 to 0.25, the zone 0 to 1, the part 0.2
    // to 0.8 and the lid 0.7 to 0.9. The part thus cuts into both the frame and the lid, and its
    // pairs would be reported without the Assembly.
    Machine BuildMachine(const char* name, Vec3 at) {
        SceneObject& root = SceneObject::Create(name);
        {
            root.Add<Assembly>();
            root.Add<BoxCollider>().SetSize(Vec3(2, 0.5f, 2));
            SceneObject& zone = SceneObject::Create("zone", &root.GetTransform());
            zone.GetTransform().SetLocalPosition(Vec3(0, 0.5f, 0));
            auto& trigger = zone.Add<BoxCollider>();
            trigger.SetSize(Vec3(2, 1, 2));
            trigger.SetTrigger(true);
            // The part hangs under the zone, not the root, so the Assembly has to reach deeper
            // than direct children.
            SceneObject& part = SceneObject::Create("part", &zone.GetTransform());
            part.Add<BoxCollider>().SetSize(Vec3(1, 0.6f, 1));
            part.Add<RigidBody>().SetKinematic(true);
            SceneObject& lid = SceneObject::Create("lid", &root.GetTransform());
            lid.GetTransform().SetLocalPosition(Vec3(0, 0.8f, 0));
            lid.Add<BoxCollider>().SetSize(Vec3(1, 0.2f, 1));
            lid.Add<RigidBody>().SetKinematic(true);
        }
        // Moved last, so the children travel along and their local offsets stay as set above.
        root.GetTransform().SetPosition(at);
        return {&root, Find(root, "zone"), Find(root, "part"), Find(root, "lid")};
    }
    // Searches depth first, starting with the root itself. With duplicate names the first one met
    // wins, and null comes back when there is none.
    static SceneObject* Find(SceneObject& root, const char* name) {
        if (root.Name() == name)
            return &root;
        for (Transform* child : root.GetTransform().Children()) {
            if (SceneObject* found = Find(child->GetObject(), name))
                return found;
        }
        return nullptr;
    }
    // Both objects must have a collider, since the results of Get are dereferenced unchecked.
    bool Touch(const SceneObject& a, const SceneObject& b) const {
        return world_->Touching(*a.Get<Collider>(), *b.Get<Collider>());
    }
    // Pairs in Bullet's broadphase: what the narrow phase would test.
    int BroadphasePairs() { return world_->BulletWorld().getPairCache()->getNumOverlappingPairs(); }
};

TEST_F(AssemblyTest, PartsOfOneMachineThatNothingSimulatesMakeNoPair) {
    Machine m = BuildMachine("machine", Vec3(0));
    RunPhysicsSteps(3);
    // Zero can be expected because the machine is alone in the world; a ground plane would add
    // pairs of its own.
    EXPECT_EQ(BroadphasePairs(), 0);
    struct Case {
        SceneObject* a;
        SceneObject* b;
    };
    const Case cases[] = {
        {m.root, m.part}, {m.root, m.lid}, {m.trigger, m.part}, {m.part, m.lid}, {m.root, m.trigger}};
    for (const Case& c : cases)
        EXPECT_FALSE(Touch(*c.a, *c.b)) << c.a->Name() << " / " << c.b->Name();
}

TEST_F(AssemblyTest, TwoCopiesOfOneMachineStillMeetEachOther) {
    Machine first = BuildMachine("machine", Vec3(0));
    // A copy overlapping the first: its parts are a machine of their own.
    SceneObject& templ = SceneObject::CreateTemplate("machine template");
    templ.Add<Assembly>();
    templ.Add<BoxCollider>().SetSize(Vec3(2, 0.5f, 2));
    SceneObject& lid = SceneObject::Create("lid", &templ.GetTransform());
    // This lid spans 0.2 to 0.4 and so overlaps its frame's top at 0.25, which gives the check
    // against its own frame something to hide.
    lid.GetTransform().SetLocalPosition(Vec3(0, 0.3f, 0));
    lid.Add<BoxCollider>().SetSize(Vec3(1, 0.2f, 1));
    lid.Add<RigidBody>().SetKinematic(true);
    SceneObject& a = Clone(templ, nullptr);
    SceneObject& b = Clone(templ, nullptr);
    // The copies end up 0.6 apart along z, less than the lids' depth of 1, so lid meets lid as
    // well as the other copy's frame.
    a.GetTransform().SetPosition(Vec3(0, 0, 0.3f));
    b.GetTransform().SetPosition(Vec3(0, 0, -0.3f));
    RunPhysicsSteps(3);
    EXPECT_TRUE(Touch(*Find(a, "lid"), b)) << "a kinematic part of one copy against the other's frame";
    EXPECT_TRUE(Touch(*Find(a, "lid"), *Find(b, "lid")));
    EXPECT_FALSE(Touch(*Find(a, "lid"), a)) << "but not against its own frame";
    EXPECT_TRUE(Touch(*first.root, *Find(a, "lid"))) << "nor does a hand-built machine lose the copies";
}

TEST_F(AssemblyTest, BodiesTheSimulationMovesMeetTheMachineInsideAndOut) {
    Machine m = BuildMachine("machine", Vec3(0));
    // A loose part of the machine itself (a dynamic body under its root) and a visitor from outside.
    SceneObject& loose = DynamicBox("loose", Vec3(0.8f, 1.5f, 0.8f), Vec3(0.3f));
    // Re-parenting keeps the world pose, so the box still falls from 1.5. At 0.8 on x and z it
    // clears the part and the lid, which reach only 0.5, and comes down on the frame.
    loose.GetTransform().SetParent(&m.root->GetTransform());
    SceneObject& visitor = DynamicSphere("visitor", Vec3(-0.8f, 1.5f, -0.8f), 0.2f);
    RunSeconds(1.5);
    EXPECT_TRUE(Touch(loose, *m.root)) << "the loose part lands on its own frame";
    // The frame's top is at 0.25 and the box is 0.3 high, so it rests near 0.4; a value under 0.2
    // would mean it sank through.
    EXPECT_GT(loose.GetTransform().Position().y, 0.2f) << "and rests on it";
    EXPECT_TRUE(Touch(visitor, *m.root));
    EXPECT_GT(visitor.GetTransform().Position().y, 0.2f);
    EXPECT_TRUE(Touch(visitor, *m.trigger)) << "triggers still hear what comes from outside";
    EXPECT_TRUE(Touch(loose, *m.trigger));
}

TEST_F(AssemblyTest, RemovingTheAssemblyBringsTheInnerPairsBack) {
    Machine m = BuildMachine("machine", Vec3(0));
    RunPhysicsSteps(3);
    // An assert, because pairs coming back would prove nothing if they had been there all along.
    ASSERT_FALSE(Touch(*m.root, *m.part));
    m.root->Get<Assembly>()->SetEnabled(false);
    // Nothing in the machine moves here, so the pairs have to return from the switch alone, not
    // from a part's motion.
    RunPhysicsSteps(3);
    EXPECT_TRUE(Touch(*m.root, *m.part)) << "kinematic-static contacts are reported without an assembly";
    EXPECT_TRUE(Touch(*m.part, *m.lid));
    // The other way round: the parts still overlap, and pairs already reported have to go, from
    // the broadphase too.
    m.root->Get<Assembly>()->SetEnabled(true);
    RunPhysicsSteps(3);
    EXPECT_FALSE(Touch(*m.root, *m.part));
    EXPECT_EQ(BroadphasePairs(), 0);
}

}  // namespace
}  // namespace ty::testing
