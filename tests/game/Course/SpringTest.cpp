// The spring: one bounce per two seconds, however often it is touched in between.
#include "game/Course/Spring.h"

#include "content/HazardTemplates.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::Spring;

class SpringTest : public ObstacleTest {
  protected:
    // The shipped spring at the origin, placed, with a short jiggle.
    Spring& MakeSpring() {
        ty::SceneObject& root = ty::Clone(content::BuildSpringTemplate(), Vec3(0.0f), ty::IdentityRotation());
        Spring& spring = *root.Get<Spring>();
        spring.SetConvex(false);
        spring.minHipsVelocity = 0.0f;
        spring.waitTime = 0.3f;
        return spring;
    }
    float TopHeight(const Spring& spring) const {
        return spring.topRb->GetObject().GetTransform().LocalPosition().y;
    }
    // The limb laid on the resting top plate (or taken far away), kept still there.
    void LayOn(bool on) {
        limb->GetTransform().SetPosition(on ? Vec3(0.03f, 0.199f + 0.05f + 0.08f, 0) : Vec3(0, -40, 30));
        limbBody->SetVelocity(Vec3(0.0f));
    }
};

TEST_F(SpringTest, ATouchWithinTwoSecondsIsIgnoredAndOneAfterBouncesAndHurts) {
    MakeCoinPool();
    MakeFigure(Vec3(0, -40, 30), Vec3(0.2f), false);
    SetHipsSpeed(3.0f);
    Spring& spring = MakeSpring();
    RunSeconds(0.3);  // past the base cool-down from game time 0
    const float rest = TopHeight(spring);
    EXPECT_NEAR(rest, 0.199f, 1e-3f);

    struct Touch {
        float after;  // seconds after the first accepted bounce
        bool bounces;
    };
    float first = -1.0f;
    for (const Touch& touch : {Touch{0.0f, true}, Touch{1.5f, false}, Touch{2.5f, true}}) {
        SCOPED_TRACE(touch.after);
        if (first >= 0.0f)
            RunSeconds(double(first + touch.after - ty::Time::Now()));
        const float health = ragdoll->currentHealth;
        LayOn(true);
        float highest = rest;
        for (int i = 0; i < 12; ++i) {
            RunPhysicsSteps(1);
            highest = std::max(highest, TopHeight(spring));
        }
        LayOn(false);
        if (first < 0.0f)
            first = spring.springTime;
        if (touch.bounces) {
            EXPECT_GT(highest, rest + 0.5f) << "the top did not shoot out";
            EXPECT_FLOAT_EQ(ragdoll->currentHealth, health - 1.0f);
        } else {
            EXPECT_NEAR(highest, rest, 1e-3f);
            EXPECT_FLOAT_EQ(ragdoll->currentHealth, health);
        }
        RunSeconds(1.0);  // the bounce ends, the top rests again
        EXPECT_NEAR(TopHeight(spring), rest, 1e-3f);
    }
}

}  // namespace
}  // namespace obstacle_testing
