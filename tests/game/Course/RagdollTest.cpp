/*
 * Covers the Ragdoll controller from launch to reset: pushes, hits and explosions, the rest check,
 * requested resets, the limits on a run and a controller with nothing wired. Most tests build the
 * figure through the fixture without gravity, so that its motion is just what the test gives it,
 * then advance simulated time and compare the reset count, flags and position. Tests about
 * requested resets set the check interval to 100 seconds to keep the periodic check out of the
 * way.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "game/Course/RagdollFixture.h"
#include "game/HighScore.h"

namespace ty::testing {
namespace {

TEST_F(RagdollTest, TheLaunchPushActsAlongWorldForwardNotTheFigureFacing) {
    ZeroGravity();
    FigureSetup setup;
    setup.rotation = AngleAxis(90.0f, Vec3(0, 1, 0));  // the figure faces +x
    setup.powerMultiplier = 1.5f;
    ::Ragdoll& ragdoll = Figure(setup);
    RunPhysicsSteps(2);
    // The figure must be at rest first, or the speeds read after the push would include leftover
    // settling motion.
    ASSERT_NEAR(glm::length(PushBody().Velocity()), 0.0f, 0.05f);

    ragdoll.PushForward(2.0f);
    EXPECT_EQ(puppet_->State(), PuppetState::Dead);
    EXPECT_EQ(puppet_->Mode(), PuppetMode::Active);
    EXPECT_NEAR(glm::length(PushBody().Velocity()), 0.0f, 0.05f) << "the push waits for a physics step";

    RunPhysicsSteps(1);
    const Vec3 v = PushBody().Velocity();
    // Power 2 times the multiplier 1.5 gives 3 along +z, although the figure faces +x.
    EXPECT_NEAR(v.z, 3.0f, 0.05f);
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_NEAR(v.y, 0.0f, 0.05f);
}

TEST_F(RagdollTest, ApplyForcesPushesTheHitPartAndTheHips) {
    struct Case {
        const char* part;
        ForceKind kind;
        Vec3 amount;
    };
    const Case cases[] = {
        {"Hips", ForceKind::VelocityChange, Vec3(0, 2, 0)},  // the hips get it twice
        {"LowerLegLeft", ForceKind::VelocityChange, Vec3(0, 0, 1.5f)},
        {"Hips", ForceKind::Impulse, Vec3(30, 0, 0)},
    };
    ZeroGravity();
    FigureSetup setup;
    setup.state = PuppetState::Dead;
    ::Ragdoll& ragdoll = Figure(setup);
    RunPhysicsSteps(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        SetAllVelocities(Vec3(0.0f));
        RigidBody& hit = Body(puppet_->MuscleIndex(c.part));
        // An impulse is divided by the mass of the body that takes it, while a velocity change
        // ignores mass. The hips and the hit part therefore need separate factors.
        const float perHip = c.kind == ForceKind::Impulse ? 1.0f / Hips().Mass() : 1.0f;
        const float perHit = c.kind == ForceKind::Impulse ? 1.0f / hit.Mass() : 1.0f;
        ragdoll.ApplyForces(c.amount, &hit, c.kind);
        // When the hips are the hit part, both pushes land on the same body, so a change of 2
        // upwards becomes 4.
        if (&hit == &Hips()) {
            EXPECT_NEAR(glm::length(Hips().Velocity() - 2.0f * perHip * c.amount), 0.0f, 1e-4f);
        } else {
            EXPECT_NEAR(glm::length(Hips().Velocity() - perHip * c.amount), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::length(hit.Velocity() - perHit * c.amount), 0.0f, 1e-4f);
        }
    }
    // No hit part: the hips alone.
    SetAllVelocities(Vec3(0.0f));
    ragdoll.ApplyForces(Vec3(1, 0, 0), nullptr, ForceKind::VelocityChange);
    EXPECT_NEAR(glm::length(Hips().Velocity() - Vec3(1, 0, 0)), 0.0f, 1e-4f);
}

// The direction is taken from a point 2 below the blast, which lifts the bodies, while the falloff
// uses the distance to the blast itself. With force 6 and radius 1.5, a body 0.75 away gains a
// speed of 6 * (1 - 0.5) = 3; at the radius or beyond it gains nothing.
TEST_F(RagdollTest, ExplosionGivesEveryMuscleItsOwnLiftedVelocityChange) {
    ZeroGravity();
    FigureSetup setup;
    setup.state = PuppetState::Dead;
    ::Ragdoll& ragdoll = Figure(setup);
    RunPhysicsSteps(2);
    SetAllVelocities(Vec3(0.0f));
    const Vec3 at(0.0f, 0.3f, -0.8f);
    const float force = 6.0f, radius = 1.5f;
    ragdoll.Explosion(at, force, radius);
    int reached = 0;
    for (const Muscle& m : puppet_->muscles) {
        SCOPED_TRACE(m.name);
        const Vec3 c = m.rigidbody->CenterOfMass();
        const float d = glm::length(c - at);
        Vec3 expected(0.0f);
        if (d < radius) {
            expected = glm::normalize(c - (at - Vec3(0, 2, 0))) * force * (1.0f - d / radius);
            ++reached;
        }
        EXPECT_NEAR(glm::length(m.rigidbody->Velocity() - expected), 0.0f, 1e-4f);
    }
    // Makes sure that the blast covers some muscles and misses others, so both branches above are
    // really tested.
    EXPECT_GT(reached, 3);
    EXPECT_LT(reached, int(puppet_->muscles.size())) << "the radius should leave the head out";
}

TEST_F(RagdollTest, TheRestCheckResetsAStillFigureButNotOneThatKeepsMoving) {
    // Drifting in empty space, the figure moves a steady distance between checks (one second apart).
    struct Case {
        float speed;
        bool resets;
    };
    // With one second between checks, the speed equals the distance covered per check. The rest
    // threshold must lie between 0.18 and 0.26 for these cases to hold.
    const Case cases[] = {{0.0f, true}, {0.18f, true}, {0.26f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        TearDown();
        SetUp();
        ZeroGravity();
        FigureSetup setup;
        setup.state = PuppetState::Dead;
        setup.position = Vec3(0, 0, -3);
        Figure(setup);
        // Slower than the physics engine's sleep threshold, the drift would stop after two seconds.
        for (const Muscle& m : puppet_->muscles)
            m.rigidbody->SetSleepThresholds(0.01f, 0.01f);
        RunPhysicsSteps(1);
        SetAllVelocities(Vec3(0, 0, c.speed));
        RunSeconds(3.2);
        EXPECT_EQ(resets_ > 0, c.resets);
        if (c.resets) {
            // Put back where it woke, standing.
            EXPECT_LT(glm::length(HipsPosition() - ragdoll_->hipsStartPosition), 0.05f);
            EXPECT_EQ(puppet_->State(), PuppetState::Alive);
        } else {
            // Three seconds of unbroken drift, with 30 percent allowed for losses: at 0.26 the
            // hips must have moved more than 0.546.
            EXPECT_GT(HipsPosition().z - ragdoll_->hipsStartPosition.z, 0.7f * c.speed * 3.0f);
            EXPECT_FALSE(ragdoll_->isResetting);
        }
    }
}

TEST_F(RagdollTest, ACompleteCycleOnTheGroundEndsStandingAtTheStartWithTheRunEnded) {
    SceneObject& scoreObject = SceneObject::Create("score");
    auto& score = scoreObject.Add<KestroGames::HighScore>();
    Ground();
    FigureSetup setup;
    setup.position = Vec3(0, 0, -2);
    ::Ragdoll& ragdoll = Figure(setup);
    ragdoll.maxHealth = 40.0f;
    ragdoll.currentHealth = 40.0f;
    RunPhysicsSteps(1);
    // Gives the reset something to undo: a score of 7 and health down from 40 to 25.
    score.AddScore(7);
    ragdoll.Damage(15.0f);
    ragdoll.PushForward(3.0f);

    struct AtReset {
        PuppetState state;
        PuppetMode mode;
        bool atStart;
        bool resetting;
        int score;
    };
    std::vector<AtReset> seen;
    // The snapshot is taken inside the event, since the resetting flag is cleared later, once the
    // closing wait is over.
    onReset_ = [&] {
        seen.push_back({puppet_->State(), puppet_->Mode(), ragdoll.HipsAtStartPosition(), ragdoll.isResetting,
                        score.currentScore});
    };
    bool launched = false;
    // Steps frame by frame and stops at the first reset, giving up after 480 frames.
    for (int frame = 0; frame < 60 * 8 && resets_ == 0; ++frame) {
        RunFrames(1);
        // Stays true once the hips have left the start, so a reset of a figure that never flew
        // cannot pass.
        launched = launched || !ragdoll.HipsAtStartPosition();
    }
    EXPECT_TRUE(launched);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, PuppetState::Alive);
    EXPECT_EQ(seen[0].mode, PuppetMode::Active);
    EXPECT_TRUE(seen[0].atStart);
    EXPECT_TRUE(seen[0].resetting) << "the reset still holds its flag through the wait after it";
    // The run is already closed when listeners hear the event: the score is back to 0 and its 7
    // has become the high score.
    EXPECT_EQ(seen[0].score, 0);
    EXPECT_EQ(score.highScore, 7);
    EXPECT_FLOAT_EQ(ragdoll.currentHealth, 40.0f);
    EXPECT_TRUE(ragdoll.HipsAtStartPosition());

    RunSeconds(ragdoll.waitTime + 0.1);
    EXPECT_FALSE(ragdoll.isResetting);
    EXPECT_EQ(resets_, 1);
}

TEST_F(RagdollTest, ResetsAskedForDuringAResetOrWhileHeldAreIgnored) {
    ZeroGravity();
    FigureSetup setup;
    setup.state = PuppetState::Dead;
    setup.checkIntervall = 100.0f;  // only the asked-for resets happen
    setup.waitTime = 0.5f;
    ::Ragdoll& ragdoll = Figure(setup);
    ragdoll.maxHealth = 50.0f;
    RunPhysicsSteps(1);

    // Held: nothing starts and health is not restored.
    ragdoll.currentHealth = 50.0f;
    ragdoll.Damage(20.0f);
    ragdoll.stopResetting = true;
    ragdoll.ResetRagdoll();
    EXPECT_FALSE(ragdoll.isResetting);
    // 50 less the damage of 20; a refused request must not heal.
    EXPECT_FLOAT_EQ(ragdoll.currentHealth, 30.0f);
    RunSeconds(1.5);
    EXPECT_EQ(resets_, 0);

    // Released: one reset, however often it is asked for meanwhile.
    ragdoll.stopResetting = false;
    ragdoll.ResetRagdoll();
    EXPECT_TRUE(ragdoll.isResetting);
    // Health returns with the accepted request, before the wait and before the figure is put back.
    EXPECT_FLOAT_EQ(ragdoll.currentHealth, 50.0f);
    RunSeconds(0.2);
    // Counting from the accepted request, this one falls at 0.2 s, inside the opening wait of 0.5
    // s. The next falls at 0.7 s, inside the closing wait. Neither is queued: by 1.7 s there is
    // still one reset and the flag is clear.
    ragdoll.ResetRagdoll();
    RunSeconds(0.5);  // the reset is done; its closing wait runs
    EXPECT_EQ(resets_, 1);
    EXPECT_TRUE(ragdoll.isResetting);
    ragdoll.ResetRagdoll();
    RunSeconds(1.0);
    EXPECT_EQ(resets_, 1);
    EXPECT_FALSE(ragdoll.isResetting);

    // Once idle again, a request works.
    ragdoll.ResetRagdoll();
    RunSeconds(1.0);
    EXPECT_EQ(resets_, 2);
}

// A run the rest check never ends (the figure never still, or kept by a hazard) ends at the held limit.
TEST_F(RagdollTest, ARunStillOutAtTheHeldLimitIsPutBackAndCounted) {
    struct Case {
        const char* what;
        float drift;  // m/s along z: above the rest check's threshold, it never looks still
        bool keptByAHazard;
    };
    // The two ways past the rest check: drifting too fast to look still, and lying still while
    // stopResetting blocks the reset.
    const Case cases[] = {{"never still", 1.0f, false}, {"kept by a hazard", 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ZeroGravity();
        FigureSetup setup;
        setup.position = Vec3(0, 0, -3);
        ::Ragdoll& ragdoll = Figure(setup);
        ragdoll.heldRunSeconds = 6.0f;
        for (const Muscle& m : puppet_->muscles)
            m.rigidbody->SetSleepThresholds(0.01f, 0.01f);
        RunPhysicsSteps(1);
        // Launching is what starts the run's clock; the tiny power leaves the motion to the
        // velocities set below.
        ragdoll.PushForward(0.001f);
        // Lets the delayed push land before the velocities are overwritten.
        RunPhysicsSteps(2);
        SetAllVelocities(Vec3(0, 0, c.drift));
        ragdoll.stopResetting = c.keptByAHazard;
        // The checks stand on either side of the 6 second limit, at about 5.5 and 6.5 seconds
        // after the launch.
        RunSeconds(5.5);
        EXPECT_EQ(resets_, 0);
        EXPECT_EQ(ragdoll.heldResets, 0);
        RunSeconds(1.0);
        EXPECT_EQ(resets_, 1);
        EXPECT_EQ(ragdoll.heldResets, 1);
        EXPECT_EQ(ragdoll.outOfBoundsResets, 0);
        EXPECT_LT(glm::length(HipsPosition() - ragdoll.hipsStartPosition), 0.05f);
        EXPECT_TRUE(log_->Contains("s after the launch; the figure is put back"));
        // Only a launch starts the clock again: standing at the start is not a run.
        RunSeconds(7.0);
        EXPECT_EQ(ragdoll.heldResets, 1);
    }
}

// Hips outside the course box are put back at once, without the rest check's waits.
TEST_F(RagdollTest, AFigureLeavingTheCourseBoxIsPutBackAtOnceAndCounted) {
    ZeroGravity();
    FigureSetup setup;
    setup.position = Vec3(0, 0, -3);
    // Far longer than the 0.2 seconds allowed below, so a reset that went through the ordinary
    // wait would be noticed.
    setup.waitTime = 2.0f;
    ::Ragdoll& ragdoll = Figure(setup);
    ragdoll.boundsMin = Vec3(-4.0f);
    ragdoll.boundsMax = Vec3(4.0f);
    RunPhysicsSteps(1);
    ragdoll.PushForward(0.001f);
    RunPhysicsSteps(2);
    SetAllVelocities(Vec3(0, 30, 0));
    while (HipsPosition().y <= 4.0f)
        RunPhysicsSteps(1);
    // Timing starts when the hips pass the top of the box, so the climb does not count towards the
    // delay.
    const double leftAt = ty::Time::NowPrecise();
    while (resets_ == 0 && ty::Time::NowPrecise() - leftAt < 1.0)
        RunFrames(1);
    EXPECT_EQ(resets_, 1);
    EXPECT_LT(ty::Time::NowPrecise() - leftAt, 0.2) << "the reset waited";
    EXPECT_EQ(ragdoll.outOfBoundsResets, 1);
    EXPECT_EQ(ragdoll.heldResets, 0);
    EXPECT_LT(glm::length(HipsPosition() - ragdoll.hipsStartPosition), 0.05f);
    EXPECT_TRUE(log_->Contains("the hips left the course"));
    RunSeconds(3.0);
    EXPECT_EQ(ragdoll.outOfBoundsResets, 1) << "one exit, one count";
}

TEST_F(RagdollTest, AFigureThatMovesAgainDuringTheWaitIsNotPutBack) {
    ZeroGravity();
    FigureSetup setup;
    setup.state = PuppetState::Dead;
    setup.checkIntervall = 100.0f;
    setup.waitTime = 0.5f;
    ::Ragdoll& ragdoll = Figure(setup);
    RunPhysicsSteps(1);
    ragdoll.ResetRagdoll();
    RunSeconds(0.1);
    // The figure starts moving 0.1 s into the 0.5 s wait. By its end it has drifted about 0.4 * 2
    // = 0.8, so the pending reset is dropped and the flag cleared, leaving the figure limp where
    // it is.
    SetAllVelocities(Vec3(0, 0, 2));
    RunSeconds(0.6);
    EXPECT_FALSE(ragdoll.isResetting);
    EXPECT_EQ(resets_, 0);
    EXPECT_EQ(puppet_->State(), PuppetState::Dead);
    EXPECT_GT(HipsPosition().z - ragdoll.hipsStartPosition.z, 0.5f);
}

TEST_F(RagdollTest, AResetCutShortByHidingTheFigureDoesNotLockOutLaterResets) {
    ZeroGravity();
    FigureSetup setup;
    setup.state = PuppetState::Dead;
    setup.checkIntervall = 100.0f;
    ::Ragdoll& ragdoll = Figure(setup);
    RunPhysicsSteps(1);
    ragdoll.ResetRagdoll();
    RunSeconds(0.1);
    SceneObject& holder = ragdoll.GetTransform().Parent()->GetObject();
    // Deactivating the parent cuts the pending reset off during its wait; a resetting flag left
    // set would make later resets be ignored.
    holder.SetActive(false);
    RunFrames(2);
    holder.SetActive(true);
    EXPECT_EQ(resets_, 0);
    // The rest check is back too: the still figure is put back without being asked.
    RunSeconds(1.0);
    // The check interval is 100 seconds, so this reset cannot come from waiting out a full
    // interval.
    EXPECT_EQ(resets_, 1);
}

}  // namespace
}  // namespace ty::testing

namespace ty::testing {
namespace {

TEST_F(RagdollTest, AnUnwiredRagdollSaysWhatIsMissingAndDoesNothing) {
    SceneObject& o = SceneObject::Create("lonely ragdoll");
    // The object is already active, so the controller wakes inside Add with no puppet, and its
    // complaint is in the log straight away.
    auto& ragdoll = o.Add<::Ragdoll>();
    EXPECT_TRUE(log_->Contains("lonely ragdoll"));
    EXPECT_TRUE(log_->Contains("puppet is not set"));
    ragdoll.PushForward(5.0f);
    ragdoll.Explosion(Vec3(0.0f), 5.0f, 2.0f);
    ragdoll.SetKinematic(true);
    ragdoll.ResetRagdoll();
    // Leaves time for a delayed push, check or reset to act on the missing parts; the request must
    // not leave the flag set either.
    RunSeconds(3.0);
    EXPECT_EQ(resets_, 0);
    EXPECT_FALSE(ragdoll.isResetting);
}

}  // namespace
}  // namespace ty::testing
