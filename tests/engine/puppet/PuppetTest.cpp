#include <cstdio>

#include "engine/puppet/PuppetFixture.h"

namespace ty::testing {
namespace {

TEST_F(PuppetTest, ProbeStand) {
    Ground();
    Figure();
    Vec3 start = Position(0);
    float worst = 0;
    for (int i = 0; i < 100; ++i) {
        RunPhysicsSteps(1);
        worst = std::max(worst, glm::length(Position(0) - start));
        if (i % 10 == 0)
            std::printf("step %d hips %.3f %.3f %.3f head y %.3f gap %.4f joints %d\n", i, Position(0).x,
                        Position(0).y, Position(0).z, Position(3).y, WorstGap(), JointCount());
    }
    std::printf("worst hips move %.4f\n", worst);
}

TEST_F(PuppetTest, ProbeDrop) {
    Ground();
    content::HumanoidOptions o;
    o.position = Vec3(0, 1, 0);
    o.rotation = AngleAxis(30, Vec3(1, 0, 0.3f));
    o.state = PuppetState::Dead;
    Figure(o);
    for (int i = 0; i < 300; ++i) {
        RunPhysicsSteps(1);
        if (i % 25 == 0)
            std::printf("step %d hips y %.3f speed %.4f gap %.4f joints %d\n", i, Position(0).y,
                        glm::length(Hips().Velocity()), WorstGap(), JointCount());
    }
}

}  // namespace
}  // namespace ty::testing
