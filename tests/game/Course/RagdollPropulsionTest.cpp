/*
 * Times the launcher's two paths to a push: the automatic first launch and the relaunch after a
 * reset. Each path ends by making the figure limp, and the push shows up in the velocity one
 * physics step later, so the tests step the simulation in small counts and look at limpness and
 * speed separately.
 */
#include "engine/core/Time.h"
#include "game/Course/RagdollFixture.h"
#include "game/Course/RagdollPropulsion.h"

namespace ty::testing {
namespace {

class RagdollPropulsionTest : public RagdollTest {
  protected:
    static constexpr float kPower = 4.0f;

    // The figure standing on the ground with its launcher; a disabled launcher neither launches by
    // itself nor hears resets, so a test can start the relaunch alone.
    RagdollPropulsion& Launcher(bool enabled) {
        Ground();
        FigureSetup setup;
        setup.checkIntervall = 100.0f;  // no rest check resets meanwhile
        setup.extra = [&](SceneObject& figure) {
            launcher_ = &figure.Add<RagdollPropulsion>();
            launcher_->pushPower = kPower;
            launcher_->SetEnabled(enabled);
        };
        Figure(setup);
        launcher_->Ragdoll = ragdoll_;
        return *launcher_;
    }
    // Four fifths of the launch power, 3.2 of 4, leaves room for what joints and contacts take
    // away in the step.
    bool Pushed() { return PushBody().Velocity().z > 0.8f * kPower; }
    bool Limp() { return puppet_->State() == PuppetState::Dead; }

    RagdollPropulsion* launcher_ = nullptr;
};

TEST_F(RagdollPropulsionTest, TheFirstLaunchGoesLimpAfterOneSecondAndPushesFromTheStartZone) {
    Launcher(true);
    RunSeconds(0.95);
    EXPECT_FALSE(Limp());
    EXPECT_TRUE(ragdoll_->HipsAtStartPosition());

    int frames = 0;
    // Stops at the first limp frame to catch the moment of launch; the bound of ten keeps a
    // launcher that never fires from hanging the test.
    while (!Limp() && frames < 10) {
        RunFrames(1);
        ++frames;
    }
    ASSERT_TRUE(Limp());
    EXPECT_NEAR(Time::Now(), 1.0f, 1.5f * kFrame);
    EXPECT_FALSE(Pushed()) << "the first launch has no power of its own";

    // Limp for a few steps, still in the start zone, then the push.
    RunPhysicsSteps(2);
    EXPECT_FALSE(Pushed());
    EXPECT_TRUE(ragdoll_->HipsAtStartPosition());
    RunPhysicsSteps(1);
    EXPECT_TRUE(Pushed());
}

TEST_F(RagdollPropulsionTest, TheRelaunchPushesAfterThreeStepsFromTheStartOrAfterAHundredFailedChecks) {
    struct Case {
        const char* name;
        Vec3 startZoneShift;
        int stepsToLaunch;  // steps until PushForward; the push lands one step later
    };
    const Case cases[] = {
        {"hips at the start", Vec3(0.0f), 2},
        {"start zone out of reach", Vec3(0, 0, 3), 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        RagdollPropulsion& launcher = Launcher(false);
        RunPhysicsSteps(3);
        // Moving the stored start by 3 along z puts the resting hips outside the start zone
        // without disturbing the figure.
        ragdoll_->hipsStartPosition += c.startZoneShift;

        launcher.RagdollReset();
        // For the first case this is 1 step still standing, a second that goes limp and a third
        // that carries the push; for the other case 101, 102 and 103.
        RunPhysicsSteps(c.stepsToLaunch - 1);
        EXPECT_FALSE(Limp());
        RunPhysicsSteps(1);
        EXPECT_TRUE(Limp()) << "PushForward makes the figure limp";
        EXPECT_FALSE(Pushed());
        RunPhysicsSteps(1);
        EXPECT_TRUE(Pushed());
    }
}

TEST_F(RagdollPropulsionTest, OnlyAnEnabledLauncherRelaunchesAfterAReset) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        TearDown();
        SetUp();
        Launcher(enabled);
        // These steps and the three after the event end well before the automatic launch at one
        // second, so a push can only come from the relaunch.
        RunPhysicsSteps(3);
        ::Ragdoll::OnRagdollReset.Raise();
        RunPhysicsSteps(3);
        EXPECT_EQ(Pushed(), enabled);
        EXPECT_EQ(Limp(), enabled);
    }
}

TEST_F(RagdollPropulsionTest, PropelRagdollUsesTheCurrentPower) {
    RagdollPropulsion& launcher = Launcher(false);
    RunPhysicsSteps(3);
    launcher.currentPower = 2.0f;
    launcher.PropelRagdoll();
    EXPECT_TRUE(Limp());
    RunPhysicsSteps(1);
    // The power multiplier is left at 1, so a power of 2 arrives as a speed of 2.
    EXPECT_NEAR(PushBody().Velocity().z, 2.0f, 0.1f);
}

}  // namespace
}  // namespace ty::testing
