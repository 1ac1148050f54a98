// The toaster: one toast per visit, base trigger hits meanwhile, and it never keeps the figure for good.
#include "game/Course/Toaster.h"

#include "content/HazardTemplates.h"
#include "engine/render/AnimationController.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::Toaster;

class ToasterTest : public ObstacleTest {
  protected:
    // The shipped toaster with a still limb in its slot's trigger.
    Toaster& ToasterWithFigureInside() {
        MakeCoinPool();
        MakeFigure(Vec3(0, 1.6f, 0), Vec3(0.2f), false);
        ty::SceneObject& root =
            ty::Clone(content::BuildToasterTemplate(), Vec3(0.0f), ty::IdentityRotation());
        Toaster& toaster = *root.Get<Toaster>();
        toaster.SetConvex(false);
        return toaster;
    }
};

TEST_F(ToasterTest, AFigureStayingInWhileItToastsOnlyTakesTheBaseHits) {
    Toaster& toaster = ToasterWithFigureInside();
    RunSeconds(0.5);
    ASSERT_TRUE(toaster.isToasting);
    EXPECT_TRUE(ragdoll->stopResetting);
    const ty::RoutineHandle firstToast = toaster.toastingCoro;
    const float healthAtStart = ragdoll->currentHealth;
    const float stateTime = toaster.anim->StateTime();
    RunSeconds(1.0);
    // Still the first toast: neither the routine nor the animation started again.
    EXPECT_TRUE(toaster.toastingCoro == firstToast || toaster.toastingCoro == ty::RoutineHandle{});
    EXPECT_EQ(toaster.anim->CurrentStateName(), "toast");
    EXPECT_GT(toaster.anim->StateTime(), stateTime + 0.9f);
    // The base trigger hits go on: one health every 0.2 s.
    const float lost = healthAtStart - ragdoll->currentHealth;
    EXPECT_GE(lost, 4.0f);
    EXPECT_LE(lost, 6.0f);
    EXPECT_GE(ActiveCoins(), int(100.0f - ragdoll->currentHealth) - 1);
}

TEST_F(ToasterTest, TheToastEndsWithTheAnimationAndLetsTheFigureGo) {
    Toaster& toaster = ToasterWithFigureInside();
    RunSeconds(0.3);
    ASSERT_TRUE(toaster.isToasting);
    limb->GetTransform().SetPosition(Vec3(0, -40, 30));  // out of the slot
    RunSeconds(double(content::HazardLayout::kToastSeconds) + 0.25 + 1.2);
    EXPECT_FALSE(toaster.isToasting);
    EXPECT_FALSE(ragdoll->stopResetting);
}

TEST_F(ToasterTest, AFigureStillInTheSlotWhenTheToastIsOverIsNotToastedAgainUntilItLeaves) {
    Toaster& toaster = ToasterWithFigureInside();
    limbBody->SetKinematic(true);  // lodged: the tray's pop-up does not throw it out
    RunSeconds(0.3);
    ASSERT_TRUE(toaster.isToasting);
    RunSeconds(double(content::HazardLayout::kToastSeconds) + 0.25 + 1.2);
    ASSERT_FALSE(toaster.isToasting);
    const float health = ragdoll->currentHealth;
    RunSeconds(2.0);
    // Lying there, it takes the base hits but may reset: no new toast holds it.
    EXPECT_FALSE(toaster.isToasting);
    EXPECT_FALSE(ragdoll->stopResetting);
    EXPECT_LT(ragdoll->currentHealth, health);
    // Out and back in is a new visit, and a new toast.
    const Vec3 inside = limb->GetTransform().Position();
    limbBody->MoveKinematic(Vec3(0, -40, 30), ty::IdentityRotation());
    RunSeconds(0.2);
    limbBody->MoveKinematic(inside, ty::IdentityRotation());
    RunSeconds(0.2);
    EXPECT_TRUE(toaster.isToasting);
    EXPECT_TRUE(ragdoll->stopResetting);
}

TEST_F(ToasterTest, RemovingOrSwitchingOffAToasterMidToastLetsTheFigureResetAgain) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        Toaster& toaster = ToasterWithFigureInside();
        RunSeconds(0.5);
        ASSERT_TRUE(ragdoll->stopResetting);
        if (destroy)
            ty::Destroy(toaster.GetObject());
        else
            toaster.GetObject().SetActive(false);
        RunFrames(2);
        EXPECT_FALSE(ragdoll->stopResetting);
        ty::Destroy(*limb);
        RunFrames(1);
    }
}

}  // namespace
}  // namespace obstacle_testing
