#include "engine/physics/CylinderCollider.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

using CylinderColliderTest = PhysicsTest;

// Rays from outside towards the centre meet the round side at the radius and the flat ends at half the
// height, whichever axis the cylinder stands along, scaled by its object.
TEST_F(CylinderColliderTest, RaysMeetTheRoundSideAtTheRadiusAndTheEndsAtHalfTheHeight) {
    struct Case {
        Axis axis;
        Vec3 along;   // unit vector of the axis
        Vec3 across;  // a unit vector across it
        Vec3 scale;
        float radius, halfHeight;  // expected, after scaling
    };
    const Case cases[] = {
        {Axis::X, {1, 0, 0}, {0, 0, 1}, Vec3(1), 0.7f, 0.3f},
        {Axis::Y, {0, 1, 0}, {1, 0, 0}, Vec3(1), 0.7f, 0.3f},
        {Axis::Z, {0, 0, 1}, {0, 1, 0}, Vec3(1), 0.7f, 0.3f},
        {Axis::Y, {0, 1, 0}, {1, 0, 0}, Vec3(2, 3, 2), 1.4f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.axis));
        SceneObject& o = SceneObject::Create("cylinder");
        o.GetTransform().SetPosition(Vec3(0, 5, 0));
        o.GetTransform().SetLocalScale(c.scale);
        auto& cylinder = o.Add<CylinderCollider>();
        cylinder.SetAxis(c.axis);
        cylinder.SetRadius(0.7f);
        cylinder.SetHeight(0.6f);
        RunPhysicsSteps(1);
        const Vec3 centre(0, 5, 0);
        struct Probe {
            Vec3 direction;
            float expected;
        };
        // Halfway between two directions across: a box of the same size would be met farther out.
        const Vec3 diagonal = glm::normalize(c.across + glm::cross(c.along, c.across));
        const Probe probes[] = {{c.across, c.radius}, {diagonal, c.radius}, {c.along, c.halfHeight}};
        for (const Probe& p : probes) {
            RayHit hit;
            ASSERT_TRUE(Physics::RayCast(Ray{centre + 5.0f * p.direction, -p.direction}, hit, 10.0f));
            EXPECT_EQ(hit.collider, &cylinder);
            EXPECT_NEAR(glm::distance(hit.point, centre), p.expected, 0.01f);
        }
        Destroy(o);
        RunFrames(1);
    }
}

TEST_F(CylinderColliderTest, ASizeThatIsNotPositiveIsRefusedAndKept) {
    SceneObject& o = SceneObject::Create("cylinder");
    auto& cylinder = o.Add<CylinderCollider>();
    cylinder.SetRadius(0.4f);
    cylinder.SetHeight(2.0f);
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        cylinder.SetRadius(bad);
        cylinder.SetHeight(bad);
    }
    EXPECT_EQ(cylinder.Radius(), 0.4f);
    EXPECT_EQ(cylinder.Height(), 2.0f);
    EXPECT_EQ(log_->Count("must be positive"), 6);
}

}  // namespace
}  // namespace ty::testing
