// The hammer: swings to its largest angle, turns back at once on meeting the ground, eases home.
#include "game/Course/Hammer.h"

#include <cmath>

#include "content/HazardTemplates.h"
#include "content/ObstacleCatalogueFile.h"
#include "game/Course/ObstacleTemplates.h"
#include "game/Course/Saw.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::Hammer;

class HammerTest : public ObstacleTest {
  protected:
    // A pivot at the origin with a head 1.5 m up, swinging 90 degrees a second towards -z.
    Hammer& MakeHammer(float maxSwingAngle) {
        ty::SceneObject& root = ty::SceneObject::Create("hammer");
        root.SetActive(false);
        root.SetLayer(content::CourseLayer::Obstacle);
        auto& body = root.Add<ty::RigidBody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        ty::SceneObject& head = ty::SceneObject::Create("head");
        head.SetLayer(content::CourseLayer::Obstacle);
        head.GetTransform().SetParent(&root.GetTransform());
        head.GetTransform().SetLocalPosition(Vec3(0, 1.5f, 0));
        head.Add<ty::BoxCollider>().SetSize(Vec3(0.3f));
        Hammer& hammer = root.Add<Hammer>();
        hammer.swingSpeed = 90.0f;
        hammer.maxSwingAngle = maxSwingAngle;
        GiveSounds(hammer, 4, 0.05);
        root.SetActive(true);
        return hammer;
    }

    // The figure far away, with hips that keep `hipsVelocity` until something pushes them, and a ball
    // of the figure at `at` moving with `velocity`.
    ty::RigidBody& FigureWithBall(Vec3 hipsVelocity, Vec3 at, Vec3 velocity, bool falls) {
        MakeCoinPool();
        MakeFigure(Vec3(0, -40, 30), Vec3(0.2f), false);
        hipsSpeed->SetEnabled(false);
        hips->SetVelocity(hipsVelocity);
        ty::SceneObject& ball = ty::SceneObject::Create("ball");
        ball.SetLayer(content::CourseLayer::Ragdoll);
        ball.GetTransform().SetPosition(at);
        ball.Add<ty::SphereCollider>().SetRadius(0.15f);
        auto& body = ball.Add<ty::RigidBody>();
        body.SetMass(2.0f);
        body.SetUseGravity(falls);
        body.SetSleepThresholds(0.0f, 0.0f);
        body.SetVelocity(velocity);
        return body;
    }

    float Swung(const Hammer& hammer) const {
        return ty::AngleBetween(hammer.GetObject().GetTransform().Rotation(), hammer.startRotation);
    }
};

TEST_F(HammerTest, SwingsExactlyToItsLargestAngleAndEasesBack) {
    for (float largest : {45.0f, 60.0f, 90.0f}) {
        SCOPED_TRACE(largest);
        Hammer& hammer = MakeHammer(largest);
        float most = 0.0f;
        for (int i = 0; i < 120; ++i) {
            RunPhysicsSteps(1);
            most = std::max(most, Swung(hammer));
        }
        EXPECT_NEAR(most, largest, 0.01f);
        // Nothing met, nothing heard.
        EXPECT_EQ(hammer.currentSound, 0);
        ty::Destroy(hammer.GetObject());
        RunFrames(1);
    }
}

TEST_F(HammerTest, TurnsBackAtOnceOnMeetingTheGroundAndSoundsOnce) {
    // A block beside the pivot on the -z side: the head meets it about 14 degrees into the swing.
    StaticBox("ground", LayerOf("Ground"), Vec3(0, 0.2f, -1.75f), Vec3(2, 2.4f, 2.5f));
    Hammer& hammer = MakeHammer(90.0f);
    std::vector<float> angles;
    for (int i = 0; i < 50; ++i) {
        RunPhysicsSteps(1);
        angles.push_back(Swung(hammer));
    }
    const auto peak = std::max_element(angles.begin(), angles.end());
    EXPECT_GT(*peak, 5.0f);
    EXPECT_LT(*peak, 25.0f);
    // From the peak on it only goes home.
    for (auto it = peak + 1; it != angles.end(); ++it)
        EXPECT_LE(*it, *(it - 1) + 1e-3f);
    EXPECT_LT(angles.back(), *peak - 3.0f);
    EXPECT_EQ(hammer.currentSound, 1);
}

TEST_F(HammerTest, ACountedHitThrowsTheStruckPartAndTheHipsAwayFromTheHead) {
    // The head stands still at (0, 1.5, 0), 0.3 across; balls come at it from three sides.
    struct Case {
        const char* from;
        Vec3 at, velocity;
        bool falls;
        Vec3 away;
    };
    const Case cases[] = {
        {"above", Vec3(0, 1.95f, 0), Vec3(0), true, Vec3(0, 1, 0)},
        {"the +z side", Vec3(0, 1.5f, 0.8f), Vec3(0, 0, -3), false, Vec3(0, 0, 1)},
        {"the -z side", Vec3(0, 1.5f, -0.8f), Vec3(0, 0, 3), false, Vec3(0, 0, -1)},
    };
    const Vec3 hipsBefore(3, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Restart();
        content::DefineCourseLayers();
        ty::RigidBody& ball = FigureWithBall(hipsBefore, c.at, c.velocity, c.falls);
        Hammer& hammer = MakeHammer(90.0f);
        hammer.swingSpeed = 0.0f;
        hammer.hitForce = 4.0f;
        hammer.minHipsVelocity = 1.0f;
        float fastestAway = 0.0f;
        for (int i = 0; i < 30; ++i) {
            RunPhysicsSteps(1);
            fastestAway = std::max(fastestAway, glm::dot(ball.Velocity(), c.away));
        }
        const float hits = 100.0f - ragdoll->currentHealth;
        ASSERT_EQ(hits, 1.0f);
        // The hips take the same velocity change as the struck part: hitForce, straight away from the head.
        const Vec3 change = hips->Velocity() - hipsBefore;
        EXPECT_NEAR(glm::distance(change, c.away * 4.0f), 0.0f, 1e-3f);
        EXPECT_GT(fastestAway, 3.5f) << "the ball was not thrown off";
    }
}

TEST_F(HammerTest, OnlyACountedHitTurnsTheSwingBack) {
    // A ball hangs in the head's path about 30 degrees into the swing; hips below the least speed make
    // the touch not count, and the hammer swings on through it.
    struct Case {
        float hipsSpeed;
        bool counted;
    };
    for (const Case& c : {Case{3.0f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.hipsSpeed);
        Restart();
        content::DefineCourseLayers();
        const float arc = glm::radians(40.0f);
        FigureWithBall(Vec3(c.hipsSpeed, 0, 0), Vec3(0, 1.5f * std::cos(arc), -1.5f * std::sin(arc)), Vec3(0),
                       false);
        Hammer& hammer = MakeHammer(90.0f);
        hammer.minHipsVelocity = 1.0f;
        hammer.hitForce = 4.0f;
        float most = 0.0f;
        for (int i = 0; i < 100; ++i) {
            RunPhysicsSteps(1);
            most = std::max(most, Swung(hammer));
        }
        if (c.counted) {
            EXPECT_FLOAT_EQ(ragdoll->currentHealth, 99.0f);
            EXPECT_GT(most, 20.0f);
            EXPECT_LT(most, 36.0f) << "the hit did not turn the hammer back";
        } else {
            EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f);
            EXPECT_NEAR(most, 90.0f, 0.01f);
            EXPECT_EQ(hips->Velocity(), Vec3(c.hipsSpeed, 0, 0)) << "an uncounted touch pushed the hips";
        }
    }
}

TEST_F(HammerTest, TheShippedTemplatesAreTunedFromTheCatalogue) {
    KestroGames::Tumbleyard::ObstacleTemplates templates;
    content::RegisterHazardTemplates(templates);
    content::LoadObstacleCatalogue(templates);
    auto* hammer = templates.Find("hammer")->Get<Hammer>();
    ASSERT_NE(hammer, nullptr);
    EXPECT_FLOAT_EQ(hammer->swingSpeed, 120.0f);
    EXPECT_FLOAT_EQ(hammer->hitForce, 7.0f);
    EXPECT_EQ(hammer->audioSource.size(), 4u);
    EXPECT_FALSE(hammer->colliders.empty());
    auto* saw = templates.Find("saw")->Get<KestroGames::Tumbleyard::Saw>();
    ASSERT_NE(saw, nullptr);
    EXPECT_FLOAT_EQ(saw->hitForce, 0.25f);  // the catalogue's value, not the template's default (0)
    EXPECT_EQ(saw->sphere.Get(), &saw->GetObject().GetTransform());
    EXPECT_FALSE(log_->Contains("is not read by this kind"));
}

}  // namespace
}  // namespace obstacle_testing
