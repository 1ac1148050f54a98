/*
 * Checks ray casts, sphere overlaps and sphere checks against colliders at known places, filtered
 * by layer mask, trigger flag and distance. A shared set-up lays three boxes in a row along +x,
 * and the tests aim at that row or build their own scene well away from it. Expected distances
 * follow from box centres and half sizes. The last test lets physics run, so that a mesh body can
 * settle on a mesh floor before the ray is cast.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The masks written as 1u << 8 and 1u << 9 in the tests depend on these two indices.
        Layers::Define(8, "Near");
        Layers::Define(9, "Far");
        // Along +x from the origin: a trigger at 2, a solid "near" box at 4, a solid "far" box at 8.
        trigger_ = &StaticBox("trigger", Vec3(2, 0, 0), Vec3(1));
        trigger_->Get<BoxCollider>()->SetTrigger(true);
        // The trigger shares the near box's layer, so a mask alone cannot separate the two; only
        // the trigger flag does.
        trigger_->SetLayer(Layers::Index("Near"));
        near_ = &StaticBox("near", Vec3(4, 0, 0), Vec3(1));
        near_->SetLayer(Layers::Index("Near"));
        far_ = &StaticBox("far", Vec3(8, 0, 0), Vec3(1));
        far_->SetLayer(Layers::Index("Far"));
    }
    SceneObject* trigger_ = nullptr;
    SceneObject* near_ = nullptr;
    SceneObject* far_ = nullptr;
};

TEST_F(QueryTest, RayCastFindsTheNearestColliderOnTheMask) {
    const Ray ray{Vec3(0), Vec3(1, 0, 0)};
    struct Case {
        const char* name;
        uint32_t mask;
        bool triggers;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    const uint32_t nearMask = 1u << 8, farMask = 1u << 9;
    // A ray from the origin meets each unit box half a unit before its centre: 2 - 0.5 = 1.5, 4 -
    // 0.5 = 3.5 and 8 - 0.5 = 7.5. The short ray ends at 3.0, before the near face at 3.5. None of
    // the three boxes is on layer 0, so mask 1 finds nothing.
    const Case cases[] = {
        {"everything", Layers::kAll, true, Physics::kUnlimited, "trigger", 1.5f},
        {"no triggers", Layers::kAll, false, Physics::kUnlimited, "near", 3.5f},
        {"far layer only", farMask, true, Physics::kUnlimited, "far", 7.5f},
        {"near layer, too short", nearMask, false, 3.0f, nullptr, 0.0f},
        {"default layer only", 1u, true, Physics::kUnlimited, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RayHit hit;
        bool found = Physics::RayCast(ray, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(hit.collider->GetObject().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along x, so the x of the hit point equals the
        // distance.
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
        // The boxes of the set-up carry no rigid body.
        EXPECT_EQ(hit.body, nullptr);
    }
}

TEST_F(QueryTest, RayCastTellsChildCollidersOfOneBodyApartByLayer) {
    SceneObject& root = SceneObject::Create("root");
    // Five units up, the ray passes clear of the set-up's row at y = 0.
    root.GetTransform().SetPosition(Vec3(0, 5, 0));
    auto& body = root.Add<RigidBody>();
    body.SetKinematic(true);
    SceneObject& a = SceneObject::Create("a", &root.GetTransform());
    a.GetTransform().SetLocalPosition(Vec3(2, 0, 0));
    a.Add<BoxCollider>();
    SceneObject& b = SceneObject::Create("b", &root.GetTransform());
    b.GetTransform().SetLocalPosition(Vec3(4, 0, 0));
    b.Add<BoxCollider>();
    b.SetLayer(Layers::Index("Far"));
    RayHit hit;
    // Box "a" stands in front of "b" but is not on layer 9, so the ray must pass through it. The
    // hit names the child's own collider while its body is the one on the root.
    ASSERT_TRUE(Physics::RayCast({Vec3(0, 5, 0), Vec3(1, 0, 0)}, hit, Physics::kUnlimited, 1u << 9));
    EXPECT_EQ(&hit.collider->GetObject(), &b);
    EXPECT_EQ(hit.body, &body);
    ASSERT_TRUE(Physics::RayCast({Vec3(0, 5, 0), Vec3(1, 0, 0)}, hit));
    EXPECT_EQ(&hit.collider->GetObject(), &a);
}

TEST_F(QueryTest, SphereOverlapAndCheckByMask) {
    std::vector<Collider*> found;
    found.reserve(8);
    // Reads the list as the latest query left it, and sorts the names so that the tests do not
    // depend on the order of the results.
    auto names = [&found]() {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->GetObject().Name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere covers x from 2 to 4, which reaches into the trigger (1.5 to 2.5) and the near
    // box (3.5 to 4.5).
    EXPECT_EQ(Physics::OverlapSphere(Vec3(3, 0, 0), 1.0f, found), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"near", "trigger"}));
    EXPECT_EQ(Physics::OverlapSphere(Vec3(3, 0, 0), 1.0f, found, Layers::kAll, false), 1);
    // Only "near" is left, so a query replaces the contents of the list instead of adding to them.
    EXPECT_EQ(names(), (std::vector<std::string>{"near"}));
    EXPECT_EQ(Physics::OverlapSphere(Vec3(3, 0, 0), 1.0f, found, 1u << 9), 0);
    // The sphere covers x from 4 to 8. The trigger is on the mask too, but it ends at 2.5, out of
    // reach.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(6, 0, 0), 2.0f, found, Layers::Mask({"Near", "Far"})), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"far", "near"}));

    // The sphere reaches down to y = 0.4, just below the far box's top at 0.5.
    EXPECT_TRUE(Physics::CheckSphere(Vec3(8, 0.9f, 0), 0.5f, 1u << 9));
    EXPECT_FALSE(Physics::CheckSphere(Vec3(8, 0.9f, 0), 0.5f, 1u << 8));
    // From 5.1 to 6.9 the sphere fits in the gap between the near box, which ends at 4.5, and the
    // far box, which starts at 7.5.
    EXPECT_FALSE(Physics::CheckSphere(Vec3(6, 0, 0), 0.9f));
}

TEST_F(QueryTest, QueriesSeeDisabledCollidersGoneAndBadInputIsRefused) {
    near_->Get<BoxCollider>()->SetEnabled(false);
    RayHit hit;
    // No physics step runs after the collider is disabled, so the query itself must already leave
    // it out.
    ASSERT_TRUE(Physics::RayCast({Vec3(0), Vec3(1, 0, 0)}, hit, Physics::kUnlimited, Layers::kAll, false));
    EXPECT_EQ(hit.collider->GetObject().Name(), "far");
    // A ray with a zero direction gives no hit and leaves a message in the log.
    EXPECT_FALSE(Physics::RayCast({Vec3(0), Vec3(0)}, hit));
    EXPECT_TRUE(log_->Contains("is not valid"));
}

TEST_F(QueryTest, MeshCollidersConcaveStaticAndConvexOnBodies) {
    auto quad = std::make_shared<Mesh>();
    quad->name = "floor";
    quad->positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound so that their right-hand normal points up, towards the falling box.
    quad->indices = {0, 2, 1, 0, 3, 2};
    SceneObject& floor = SceneObject::Create("floor");
    floor.GetTransform().SetPosition(Vec3(0, -10, 0));
    floor.Add<MeshCollider>().SetMesh(quad);

    auto cube = std::make_shared<Mesh>();
    cube->name = "cube";
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, which gives the eight corners; i = 5
    // gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        cube->positions.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    SceneObject& box = SceneObject::Create("box");
    box.GetTransform().SetPosition(Vec3(0, -8, 0));
    auto& hull = box.Add<MeshCollider>();
    hull.SetMesh(cube);  // concave asked for, on a dynamic body: made convex with a message
    box.Add<RigidBody>();
    RunSeconds(2.0);
    EXPECT_TRUE(log_->Contains("mesh collider on 'box' is concave but moves with a dynamic body"));
    // The floor lies at -10 and the hull's half height is 0.5.
    EXPECT_NEAR(box.GetTransform().Position().y, -9.5f, 0.03f);

    RayHit hit;
    // At x = 3, z = 3 the ray misses the box, which came down around x = 0, z = 0, and meets the
    // bare floor.
    ASSERT_TRUE(Physics::RayCast({Vec3(3, -5, 3), Vec3(0, -1, 0)}, hit));
    EXPECT_EQ(&hit.collider->GetObject(), &floor);
    EXPECT_NEAR(hit.point.y, -10.0f, 1e-3f);
}

}  // namespace
}  // namespace ty::testing
