/*
 * Drives a progress bar with a real game manager and checks how full its image is. The bar looks
 * for an object tagged LevelEnding when a level starts, looks again every half second of play if
 * there is none, and then fills by the squared distance left. Starting a level through the manager
 * has to come first, since outside a level the bar neither searches nor fills.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/Template/GameManager.h"
#include "game/Template/UpdateProgressBar.h"
#include "support/EngineTest.h"

namespace {

class UpdateProgressBarTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        gm_ = &ty::SceneObject::Create("game manager").Add<GameManager>();
        ty::SceneObject& o = ty::SceneObject::Create("progress");
        // Inactive until the fill image is set, so that the bar has it when first enabled.
        o.SetActive(false);
        bar_ = &o.Add<UpdateProgressBar>();
        fill_ = &ty::SceneObject::Create("fill").Add<ty::Image>();
        fill_->fill = ty::ImageFill::Horizontal;
        bar_->progressFillbar = fill_;
        o.SetActive(true);
        RunFrames(1);
    }
    GameManager* gm_ = nullptr;
    UpdateProgressBar* bar_ = nullptr;
    ty::Image* fill_ = nullptr;
};

TEST_F(UpdateProgressBarTest, WithoutAMarkerItLooksAgainEveryHalfSecondOfPlay) {
    fill_->SetFillAmount(0.4f);
    gm_->StartGame();
    EXPECT_EQ(fill_->fillAmount, 0.0f) << "a new level empties the bar";
    RunSeconds(2.0);
    EXPECT_FALSE(bar_->meta);
    EXPECT_EQ(fill_->fillAmount, 0.0f);

    // A marker appears; the next retry (within half a second) finds it.
    ty::SceneObject& marker = ty::SceneObject::Create("finish");
    marker.SetTag("LevelEnding");
    marker.GetTransform().SetPosition({0, 0, 10});
    EXPECT_LE(bar_->m_timer, 0.5f);
    RunSeconds(0.55);
    EXPECT_TRUE(bar_->meta);
    // The bar stands at the origin and the marker at z = 10, and the distance is kept squared: 10
    // * 10 = 100.
    EXPECT_NEAR(bar_->startDistance, 100.0f, 1e-4f);
}

TEST_F(UpdateProgressBarTest, NoRetriesWhileNoLevelIsPlayed) {
    ty::SceneObject& marker = ty::SceneObject::Create("finish");
    marker.SetTag("LevelEnding");
    RunSeconds(2.0);
    EXPECT_FALSE(bar_->meta) << "on the main menu the bar does not look";
    EXPECT_EQ(bar_->m_timer, 0.0f);
}

TEST_F(UpdateProgressBarTest, FillsWithTheSquaredDistanceToTheMarker) {
    ty::SceneObject& marker = ty::SceneObject::Create("finish");
    marker.SetTag("LevelEnding");
    marker.GetTransform().SetPosition({0, 0, 10});
    gm_->StartGame();
    ASSERT_TRUE(bar_->meta);
    struct Case {
        float z;
        float fill;
    };
    // d = (10 - z)^2 against a start of 100.
    for (Case c : {Case{0, 0}, Case{5, 0.75f}, Case{9, 0.99f}, Case{9.7f, 1}, Case{10, 1}, Case{-5, 0}}) {
        bar_->GetTransform().SetPosition({0, 0, c.z});
        RunFrames(1);
        EXPECT_NEAR(fill_->fillAmount, c.fill, 1e-5f) << "at z " << c.z;
    }
    RunSeconds(1.0);
    gm_->LevelFinish(true);
    ASSERT_TRUE(gm_->gameOver);
    // From z = 5 a running bar would show 0.75.
    bar_->GetTransform().SetPosition({0, 0, 5});
    RunFrames(1);
    EXPECT_EQ(fill_->fillAmount, 0.0f) << "no updates once the level ended";
}

}  // namespace
