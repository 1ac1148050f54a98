/*
 * Tests a component that swells an object's scale when the object is activated, shrinks it back,
 * and can also switch the object off at the end or push a body. Each test builds an inactive
 * object, sets its options and only then activates it, since activation starts the pop. Watch runs
 * frame by frame and condenses the scale on x into a peak, a low and a rest time, which the tests
 * compare with limits that allow for one physics step of overshoot.
 */
#include "game/Template/ScaleUpOnEnable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/EngineTest.h"

namespace {

struct PopTrace {
    float peak = 0.0f;
    // Starts far above the scales used here, so the first watched frame replaces it.
    float lowest = 1e9f;
    float secondsAtPeak = 0.0f;  // time the scale held still at its largest
};

class ScaleUpOnEnableTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::PhysicsWorld>(); }

    // An inactive object with a configured pop; activate it to start.
    ScaleUpOnEnable& MakePop(float baseScale = 1.0f) {
        ty::SceneObject& o = ty::SceneObject::Create("pop");
        o.GetTransform().SetLocalScale(ty::Vec3(baseScale));
        o.SetActive(false);
        return o.Add<ScaleUpOnEnable>();
    }

    // Runs frames for `seconds` while the object is active, noting the scale on x.
    PopTrace Watch(ScaleUpOnEnable& pop, double seconds) {
        PopTrace trace;
        // The cast cuts off a part frame, so the watch may end slightly before the requested time.
        const int frames = int(seconds / kFrame);
        // The condition is checked before each frame, so the frame in which a one-shot switches
        // itself off is still sampled. It reads the restored scale, which changes neither peak nor
        // low.
        for (int i = 0; i < frames && pop.GetObject().IsActive(); ++i) {
            RunFrames(1);
            const float x = pop.GetTransform().LocalScale().x;
            if (x > trace.peak) {
                trace.peak = x;
                // A new peak restarts the count, so only the rest at the final peak is kept.
                // Samples of 1.2, 1.3, 1.3 and 1.3 give two frames of rest, one fewer than the
                // frames that showed the peak.
                trace.secondsAtPeak = 0.0f;
            } else if (x == trace.peak) {
                trace.secondsAtPeak += kFrame;
            }
            trace.lowest = std::min(trace.lowest, x);
        }
        return trace;
    }
};

TEST_F(ScaleUpOnEnableTest, PopsAndSettles) {
    struct Case {
        const char* name;
        bool disable, stayThick;
        float baseScale;
        float peakAtLeast, peakBelow;  // in units of the base scale
        // A negative value marks a pop that must end at its own peak instead.
        float endScale;                // in units of the base scale
        bool activeAfter;
    };
    const float step = 8.0f * ty::Time::PhysicsStep();  // one physics step's growth at the default speed
    // Growth moves in whole physics steps, so the peak may pass its limit by up to one step. If a
    // physics step were 0.02 s, the growth per step would be 0.16 and a default peak could lie
    // between 1.7 and 1.86.
    const Case cases[] = {
        {"default pop", false, false, 1.0f, 1.7f, 1.7f + step + 1e-4f, 1.0f, true},
        {"default pop around scale 2", false, false, 2.0f, 1.7f, 1.7f + step + 1e-4f, 1.0f, true},
        {"stays thick", false, true, 1.0f, 1.7f, 1.7f + step + 1e-4f, -1.0f, true},
        {"one-shot", true, false, 1.0f, 1.3f, 1.3f + step + 1e-4f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleUpOnEnable& pop = MakePop(c.baseScale);
        pop.disable = c.disable;
        pop.stayThick = c.stayThick;
        pop.GetObject().SetActive(true);
        const PopTrace trace = Watch(pop, 1.0);
        EXPECT_GE(trace.peak, c.peakAtLeast * c.baseScale);
        EXPECT_LT(trace.peak, c.peakBelow * c.baseScale);
        EXPECT_EQ(pop.GetObject().IsActive(), c.activeAfter);
        const float end = pop.GetTransform().LocalScale().x;
        if (c.endScale < 0.0f)
            EXPECT_EQ(end, trace.peak) << "a thick pop stays grown";
        else
            EXPECT_EQ(end, c.endScale * c.baseScale) << "the configured scale comes back exactly";
        if (c.disable) {
            // Shrinking is stepped too, so the smallest scale seen may still be as much as one
            // step above zero.
            EXPECT_LE(trace.lowest, step) << "a one-shot shrinks to nothing";
            EXPECT_GE(trace.secondsAtPeak, 0.2f - kFrame) << "and rests at its peak first";
        } else if (!c.stayThick) {
            EXPECT_GE(trace.lowest, c.baseScale * (1.0f - step))
                << "a pop shrinks back to its size, not below";
        }
        // Removed before the next case, so that no earlier pop runs beside the new one.
        ty::Destroy(pop.GetObject());
        RunFrames(1);
    }
}

TEST_F(ScaleUpOnEnableTest, AOneShotPopsAgainOnItsNextActivation) {
    ScaleUpOnEnable& pop = MakePop();
    pop.disable = true;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pop.GetObject().SetActive(true);
        const PopTrace trace = Watch(pop, 1.0);
        EXPECT_GE(trace.peak, 1.3f);
        EXPECT_FALSE(pop.GetObject().IsActive());
        // If the scale were not restored, the next round would start from the nearly vanished
        // size.
        EXPECT_EQ(pop.GetTransform().LocalScale(), ty::Vec3(1.0f));
    }
}

TEST_F(ScaleUpOnEnableTest, WaitsItsDelayAndStartsFromTheGivenScale) {
    // A base of 3 differs from both the start scale of 0.25 and the final 1, so any use of the
    // object's own scale would show.
    ScaleUpOnEnable& pop = MakePop(3.0f);
    pop.dontUseStartScale = true;
    pop.startScale = 0.25f;
    pop.delayTimer = 0.5f;
    pop.GetObject().SetActive(true);
    EXPECT_EQ(pop.GetTransform().LocalScale(), ty::Vec3(0.25f)) << "the object's own scale is ignored";
    // Stops just short of the 0.5 s delay; the growth falls into the Watch that follows.
    RunSeconds(0.45);
    EXPECT_EQ(pop.GetTransform().LocalScale(), ty::Vec3(0.25f)) << "nothing moves during the delay";
    const PopTrace trace = Watch(pop, 1.0);
    EXPECT_GE(trace.peak, 1.7f);
    EXPECT_EQ(pop.GetTransform().LocalScale(), ty::Vec3(1.0f));
}

TEST_F(ScaleUpOnEnableTest, TheSpeedOverrideTakesEffect) {
    struct Case {
        float override_;
        float expectedSpeed;
    };
    // Zero and negative overrides leave the speed at 8; a positive one replaces it. No frame runs
    // before the check, so the override must be applied during activation.
    for (const Case c : {Case{-1.0f, 8.0f}, Case{0.0f, 8.0f}, Case{2.5f, 2.5f}}) {
        SCOPED_TRACE(c.override_);
        ScaleUpOnEnable& pop = MakePop();
        pop.m_speed = c.override_;
        pop.GetObject().SetActive(true);
        EXPECT_EQ(pop.scaleSpeed, c.expectedSpeed);
        ty::Destroy(pop.GetObject());
        RunFrames(1);
    }
}

TEST_F(ScaleUpOnEnableTest, ThePushComesOnlyAfterTheGrowth) {
    ScaleUpOnEnable& pop = MakePop();
    ty::SceneObject& ball = ty::SceneObject::Create("ball");
    ball.Add<ty::SphereCollider>().SetRadius(0.5f);
    ty::RigidBody& body = ball.Add<ty::RigidBody>();
    // With gravity off, the push is the only thing that should change the ball's velocity.
    body.SetUseGravity(false);
    body.SetMass(40.0f);  // a change of velocity does not depend on the mass
    pop.rb = &body;
    pop.force = ty::Vec3(0.0f, 3.0f, 0.0f);
    pop.GetObject().SetActive(true);
    // Growing by 0.7 at speed 8 takes about 0.09 s, so three physics steps should end in the
    // middle of the growth.
    RunPhysicsSteps(3);
    EXPECT_GT(pop.GetTransform().LocalScale().x, 1.0f) << "still popping";
    EXPECT_EQ(body.Velocity(), ty::Vec3(0.0f)) << "no push during the pop";
    RunSeconds(1.0);
    EXPECT_EQ(pop.GetTransform().LocalScale(), ty::Vec3(1.0f));
    // An impulse of 3 on a mass of 40 would give only 0.075, so this tells a velocity change from
    // an impulse.
    EXPECT_NEAR(body.Velocity().y, 3.0f, 1e-3f);
}

TEST_F(ScaleUpOnEnableTest, DisablingStopsARememberedPop) {
    ScaleUpOnEnable& pop = MakePop();
    pop.GetObject().SetActive(true);
    RunSeconds(0.3);  // the pop from enabling is over
    pop.Scale();
    RunPhysicsSteps(2);
    const ty::Vec3 grown = pop.GetTransform().LocalScale();
    ASSERT_GT(grown.x, 1.0f);
    // Disables the component alone and leaves its object active, so the pop cannot have stopped
    // because the object was switched off.
    pop.SetEnabled(false);
    RunSeconds(0.5);
    EXPECT_EQ(pop.GetTransform().LocalScale(), grown) << "the remembered pop stopped where it was";
}

}  // namespace
