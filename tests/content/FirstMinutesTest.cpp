// A new player's first minutes on the first course: the starting wallet buys a first hazard, and that one
// hazard, dropped on the first ramp by hand, earns a second within two minutes of play. A guard on the
// tuning in data/ (starting money, prices, damage): a change that makes the start drag fails here.
#include <cstdio>

#include "tests/game/Course/CourseEditorFixture.h"

namespace course_editor_testing {
namespace {

constexpr double kMostSecondsToASecondHazard = 120.0;

class FirstMinutesTest : public CourseEditorTest {};

bool AnyOfferPressable() {
    for (const ty::Ref<ObstacleUI>& offer : ObstacleStore::Instance->obstacleUIs) {
        if (offer->buyButton->IsInteractable())
            return true;
    }
    return false;
}

TEST_F(FirstMinutesTest, TheFirstHazardOnTheFirstRampPaysForASecondWithinTwoMinutes) {
    // The whole course in view, as a player zooms out to find a spot.
    MapDragController::Instance->SetCameraPosition(content::CourseLayout::OverviewCameraPosition());
    MapDragController::Instance->mapCamera->SetFieldOfView(content::CourseLayout::kOverviewFieldOfView);
    RunFrames(1);
    ObstacleUI& saw = Offer("saw");
    ASSERT_TRUE(saw.buyButton->IsInteractable()) << "the starting wallet buys the cheapest hazard";
    const double start = GetEngine().GetClock().gameNow;
    TapOffer(saw);
    ASSERT_EQ(Placement().spawnedObstacles.size(), 1u);
    Obstacle& bought = Newest();
    // Onto the first ramp, where the figure's first tumble passes.
    const Vec3 onRamp(0.0f, 11.51f, -0.686f);
    PressAndDrag(bought.GetPosition(), onRamp, 20, 60);
    Release();
    ASSERT_FALSE(bought.errorChecking) << "placed";
    EXPECT_FALSE(AnyOfferPressable()) << "the first purchase took what the player had";

    double waited = 0.0;
    while (!AnyOfferPressable() && waited < kMostSecondsToASecondHazard) {
        RunSeconds(1.0);
        waited = GetEngine().GetClock().gameNow - start;
    }
    std::printf("a second hazard after %.0f s of play (wallet %.1f)\n", waited, double(Wallet().money));
    EXPECT_TRUE(AnyOfferPressable()) << "after " << waited << " s the wallet holds " << Wallet().money;
    EXPECT_GT(waited, 10.0) << "a second hazard should be earned, not handed out";
}

}  // namespace
}  // namespace course_editor_testing
