// The spring: one bounce per two seconds, however often it is touched in between.
#include "game/Course/Spring.h"

#include "content/HazardTemplates.h"
#include "engine/render/MeshRenderer.h"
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

TEST_F(SpringTest, AnAcceptedTouchStopsTheHipsWhetherOrNotItCounts) {
    struct Case {
        float minHipsVelocity;
        float healthLost;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{100.0f, 0.0f}}) {
        SCOPED_TRACE(c.minHipsVelocity);
        Restart();
        content::DefineCourseLayers();
        MakeCoinPool();
        MakeFigure(Vec3(0, -40, 30), Vec3(0.2f), false);
        hipsSpeed->SetEnabled(false);
        hips->SetVelocity(Vec3(0, -2, 3));
        Spring& spring = MakeSpring();
        spring.minHipsVelocity = c.minHipsVelocity;
        RunSeconds(0.3);
        ASSERT_EQ(hips->Velocity(), Vec3(0, -2, 3));
        const float rest = TopHeight(spring);
        LayOn(true);
        float highest = rest;
        for (int i = 0; i < 12; ++i) {
            RunPhysicsSteps(1);
            highest = std::max(highest, TopHeight(spring));
        }
        EXPECT_EQ(hips->Velocity(), Vec3(0.0f)) << "the hips kept their speed";
        EXPECT_GT(highest, rest + 0.5f) << "the top did not shoot out";
        EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f - c.healthLost);
    }
}

TEST_F(SpringTest, TheCoilStretchesWithThePlateAndTheTopJigglesAboveItsTarget) {
    // Extended top at y = 1.2, rest at 0.199: a reach of 1.001. The jiggle adds 0.5 e^(-3e) sin(20e) to
    // the target height: at most +0.399 (e = 0.071 s) and, within the 0.3 s jiggle, down to -0.249
    // (e = 0.228 s), where the coil is drawn 100 - (100 - 30) * 0.249 / 1.001 = 82.56.
    MakeCoinPool();
    MakeFigure(Vec3(0, -40, 30), Vec3(0.2f), false);
    SetHipsSpeed(3.0f);
    Spring& spring = MakeSpring();
    ASSERT_TRUE(spring.springMesh);
    RunSeconds(0.3);
    spring.springMesh->SetBlendShapeWeight(Spring::kStretchShape, 30.0f);
    LayOn(true);
    float highest = 0.0f, most = 0.0f, leastInJiggle = 100.0f;
    float fullAt = -1.0f;
    const float began = ty::Time::Now();
    while (ty::Time::Now() - began < 1.0f) {
        RunFrames(1);
        const float weight = spring.springMesh->GetBlendShapeWeight(Spring::kStretchShape);
        EXPECT_GE(weight, 30.0f - 1e-3f);
        EXPECT_LE(weight, 100.0f + 1e-3f);
        most = std::max(most, weight);
        if (fullAt < 0.0f && weight > 100.0f - 1e-3f)
            fullAt = ty::Time::Now();
        // The jiggle runs 0.3 s from full stretch; only its dip slackens the coil.
        if (fullAt >= 0.0f && ty::Time::Now() - fullAt < 0.27f)
            leastInJiggle = std::min(leastInJiggle, weight);
        highest = std::max(highest, TopHeight(spring));
        if (ty::Time::Now() - began > 0.05f)
            LayOn(false);
    }
    EXPECT_NEAR(most, 100.0f, 1e-3f) << "never fully stretched";
    EXPECT_NEAR(leastInJiggle, 82.56f, 0.5f);
    EXPECT_NEAR(highest, 1.2f + 0.399f, 0.04f);
    // Over: the plate rests and the coil is drawn as it was before the bounce.
    EXPECT_NEAR(TopHeight(spring), 0.199f, 1e-3f);
    EXPECT_FLOAT_EQ(spring.springMesh->GetBlendShapeWeight(Spring::kStretchShape), 30.0f);
    EXPECT_FALSE(log_->Contains("does not exist on mesh"));
}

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
