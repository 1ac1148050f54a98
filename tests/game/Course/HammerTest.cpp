// The hammer: swings to its largest angle, turns back at once on meeting the ground, eases home.
#include "game/Course/Hammer.h"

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
