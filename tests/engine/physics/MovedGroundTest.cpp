// A body asleep on a ground that the game moves away (a hazard dragged, a course piece placed elsewhere)
// must not hang where it was: it wakes, its contact with the ground ends, and it falls.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

using MovedGroundTest = PhysicsTest;

TEST_F(MovedGroundTest, ABoxAsleepOnAGroundMovedAwayWakesEndsItsContactAndFalls) {
    struct Case {
        const char* name;
        bool kinematic;  // the ground is a kinematic body rather than a static collider
        bool viaParent;  // the ground's collider sits on a child object and its parent is moved
        Vec3 moveBy;
    };
    const Case cases[] = {
        {"static ground moved aside", false, false, Vec3(0, 0, 30)},
        {"static ground lowered", false, false, Vec3(0, -5, 0)},
        {"parent of a static ground moved aside", false, true, Vec3(30, 0, 0)},
        {"kinematic ground moved aside", true, false, Vec3(0, 0, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SceneObject& holder = SceneObject::Create("holder");
        SceneObject& ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
        if (c.viaParent)
            ground.GetTransform().SetParent(&holder.GetTransform(), true);
        if (c.kinematic)
            ground.Add<RigidBody>().SetKinematic(true);
        SceneObject& box = DynamicBox("box", Vec3(0, 0.5f, 0));
        auto& boxLog = box.Add<ContactLog>();
        RunSeconds(4.0);
        const auto& body = *box.Get<RigidBody>();
        ASSERT_EQ(boxLog.Count("begin"), 1);
        if (!c.kinematic) {
            // A kinematic ground keeps what it touches awake; a static one lets it sleep.
            ASSERT_TRUE(body.IsSleeping());
        }
        const float restHeight = box.GetTransform().Position().y;

        Transform& moved = c.viaParent ? holder.GetTransform() : ground.GetTransform();
        moved.SetPosition(moved.Position() + c.moveBy);
        RunPhysicsSteps(5);
        EXPECT_FALSE(body.IsSleeping());
        EXPECT_EQ(boxLog.Count("end", "ground"), 1) << "the pair still touches a ground that went";
        EXPECT_FALSE(world_->Touching(*ground.Get<BoxCollider>(), *box.Get<BoxCollider>()));
        EXPECT_EQ(world_->TouchingPairCount(), 0u);
        const int stays = boxLog.Count("stay");
        RunPhysicsSteps(25);
        EXPECT_EQ(boxLog.Count("stay"), stays) << "stays from a ground that went";
        EXPECT_LT(box.GetTransform().Position().y, restHeight - 0.5f) << "the box hangs in the air";
    }
}

}  // namespace
}  // namespace ty::testing
