// The toaster: one toast per visit, base trigger hits meanwhile, and it never keeps the figure for good.
#include "game/Course/Toaster.h"

#include <cmath>

#include "content/HazardTemplates.h"
#include "engine/render/AnimationController.h"
#include "game/Course/BurningRagdoll.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::BurningRagdoll;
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
    // The figure's burned look, handed to the controller as the course wires it.
    BurningRagdoll& GiveBurnLook() {
        ty::SceneObject& look = ty::SceneObject::Create("figure look");
        fire = &ty::SceneObject::Create("fire", &look.GetTransform());
        fire->SetActive(false);
        BurningRagdoll& burn = look.Add<BurningRagdoll>();
        burn.particle = fire;
        ragdoll->BurningRagdoll = &burn;
        return burn;
    }
    static float TrayHeight(const Toaster& toaster) {
        return toaster.moveUpRigidbody->GetObject().GetTransform().Position().y;
    }
    ty::SceneObject* fire = nullptr;
};

TEST_F(ToasterTest, ComingIntoTheSlotBurnsTheFigureOnceAndHoldsItFromResetting) {
    MakeCoinPool();
    MakeFigure(Vec3(0, -40, 30), Vec3(0.2f), false);
    BurningRagdoll& burn = GiveBurnLook();
    ty::SceneObject& root = ty::Clone(content::BuildToasterTemplate(), Vec3(0.0f), ty::IdentityRotation());
    Toaster& toaster = *root.Get<Toaster>();
    toaster.SetConvex(false);
    RunSeconds(0.5);
    EXPECT_FALSE(burn.isBurning) << "burnt before it came in";
    EXPECT_FALSE(ragdoll->stopResetting);

    limb->GetTransform().SetPosition(Vec3(0, 1.6f, 0));
    RunPhysicsSteps(2);
    EXPECT_TRUE(toaster.isToasting);
    EXPECT_TRUE(burn.isBurning);
    EXPECT_TRUE(fire->IsActive());
    EXPECT_TRUE(ragdoll->stopResetting);
}

TEST_F(ToasterTest, TheTraySinksForTheToastAndTheDingPopsItBackUp) {
    Toaster& toaster = ToasterWithFigureInside();
    ASSERT_TRUE(toaster.dingSound);
    // The tray stands up at 1.05 and goes down to 0.35 in a quarter of a second, both ways.
    const float up = 1.05f, down = 0.35f;
    EXPECT_NEAR(TrayHeight(toaster), up, 1e-4f);
    float toastBegan = -1.0f, dinged = -1.0f, downAt = -1.0f, upAgainAt = -1.0f;
    float previous = TrayHeight(toaster);
    bool wentUp = false;
    while (ty::Time::Now() < 4.0f) {
        RunFrames(1);
        const float now = ty::Time::Now();
        const float y = TrayHeight(toaster);
        if (toastBegan < 0.0f && toaster.isToasting)
            toastBegan = now;
        if (dinged < 0.0f && toaster.dingSound->IsPlaying())
            dinged = now;
        if (downAt < 0.0f && std::abs(y - down) < 1e-3f)
            downAt = now;
        if (dinged < 0.0f) {
            EXPECT_LE(y, previous + 1e-4f) << "the tray rose before the ding, at " << now;
        } else {
            wentUp = wentUp || y > previous + 1e-4f;
            EXPECT_GE(y, previous - 1e-4f) << "the tray sank after the ding, at " << now;
            if (upAgainAt < 0.0f && std::abs(y - up) < 1e-3f)
                upAgainAt = now;
        }
        previous = y;
    }
    ASSERT_GE(toastBegan, 0.0f);
    ASSERT_GE(downAt, 0.0f) << "the tray never went all the way down";
    EXPECT_LE(downAt - toastBegan, 0.25f + 0.1f);
    // The ding comes with the end of the two-second toast, and the tray is up a quarter second later.
    ASSERT_GE(dinged, 0.0f) << "no ding";
    EXPECT_NEAR(dinged - toastBegan, content::HazardLayout::kToastSeconds, 0.1f);
    EXPECT_TRUE(wentUp);
    ASSERT_GE(upAgainAt, 0.0f) << "the tray never came back up";
    EXPECT_LE(upAgainAt - dinged, 0.25f + 0.1f);
}

TEST_F(ToasterTest, AFigureResetMidToastClearsTheToastAndTheHold) {
    Toaster& toaster = ToasterWithFigureInside();
    RunSeconds(0.5);
    ASSERT_TRUE(toaster.isToasting);
    ASSERT_TRUE(ragdoll->stopResetting);
    // The reset puts the figure back at the start, out of the slot.
    limb->GetTransform().SetPosition(Vec3(0, -40, 30));
    Ragdoll::OnRagdollReset.Raise();
    EXPECT_FALSE(toaster.isToasting);
    EXPECT_FALSE(ragdoll->stopResetting);
    // The toast still running winds down without taking hold again.
    RunSeconds(double(content::HazardLayout::kToastSeconds) + 1.5);
    EXPECT_FALSE(toaster.isToasting);
    EXPECT_FALSE(ragdoll->stopResetting);
}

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
