/*
 * Exercises a jointed humanoid figure in the running physics: falling limp, standing, bending to
 * its limits, teleporting, changing mode, losing parts, reporting contacts, being copied and being
 * built. Each muscle ties a rigid body to a transform of a target skeleton, and the tests measure
 * how far bodies stray from that target and how far joints open. The usual course is to lay a
 * ground, build the figure into puppet_, change it, step the physics and measure. Joints appear
 * only once the bodies have been through a physics step, so a full JointCount is expected only
 * after one. Tests that build several figures call Restart before each.
 */
#include <set>

#include "engine/core/Random.h"
#include "engine/puppet/MuscleContactRelay.h"
#include "engine/puppet/PuppetFixture.h"

namespace ty::testing {
namespace {

using content::HumanoidOptions;

// A part's enumerator doubles as its index into puppet_->muscles, so these constants hold only
// while the builder adds the muscles in enum order. Index 0 is the hips.
constexpr int kLeftUpperArm = int(content::HumanoidPart::UpperArmLeft);
constexpr int kLeftLowerArm = int(content::HumanoidPart::LowerArmLeft);
constexpr int kHead = int(content::HumanoidPart::Head);
constexpr int kUpperSpine = int(content::HumanoidPart::UpperSpine);
constexpr int kLeftLowerLeg = int(content::HumanoidPart::LowerLegLeft);

// Sets the state to Dead, so no muscle holds the pose and only gravity, contacts and joint limits
// shape the motion. Options not set here keep their defaults.
HumanoidOptions Dropped(Vec3 position, Quat rotation) {
    HumanoidOptions o;
    o.position = position;
    o.rotation = rotation;
    o.state = PuppetState::Dead;
    return o;
}

// ---- dead and alive ----

struct DropCase {
    const char* name;
    Vec3 axis;
    float degrees;
};

TEST_F(PuppetTest, DeadFigureDroppedOnTheGroundComesToRestWithinFiveSeconds) {
    const DropCase cases[] = {
        {"upright", Vec3(1, 0, 0), 0.0f},
        {"leaning forwards", Vec3(1, 0, 0.3f), 30.0f},
        {"on its side", Vec3(0, 0, 1), 90.0f},
        {"head first", Vec3(1, 0, 0), 170.0f},
    };
    // Each drop starts in a fresh world, so a figure still moving from one case cannot disturb the
    // next.
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Ground();
        // Only the 170 degree case passes the 100 degree mark and starts at height 2: nearly
        // upside down, the body hangs below its origin and would otherwise begin inside the
        // ground. The other three start at height 1.
        Figure(Dropped(Vec3(0, c.degrees > 100 ? 2.0f : 1.0f, 0), AngleAxis(c.degrees, c.axis)));
        RunSeconds(5.0);
        EXPECT_LT(glm::length(Hips().Velocity()), 0.05f);
        EXPECT_LT(Position(0).y, 0.5f) << "a limp figure ends up lying";
        // Hips at rest do not prove that the limbs are above the surface, so every body is checked
        // by itself.
        for (size_t i = 0; i < puppet_->muscles.size(); ++i)
            EXPECT_GT(Position(int(i)).y, 0.0f) << puppet_->muscles[i].name << " sank into the ground";
        EXPECT_LT(WorstGap(), 0.02f);
    }
}

// Both states run from the same turned and shifted start. The dead run is the control: it shows
// that the live figure stands because of its muscles and not because the joints are stiff enough
// alone.
TEST_F(PuppetTest, AliveActiveFigureStandsAtItsStartWhileADeadOneFalls) {
    for (PuppetState state : {PuppetState::Alive, PuppetState::Dead}) {
        SCOPED_TRACE(state == PuppetState::Alive ? "alive" : "dead");
        Restart();
        Ground();
        HumanoidOptions o;
        o.position = Vec3(2, 0, -1);
        o.rotation = AngleAxis(40, Vec3(0, 1, 0));
        o.state = state;
        Figure(o);
        const Vec3 start = Position(0);
        float furthest = 0.0f;
        float lowestHead = Position(kHead).y;
        // The loop runs on game time, so it relies on Restart setting the clock back; with the
        // clock still at 2 seconds the second state would never be stepped.
        while (GetEngine().GetClock().gameNow < 2.0) {
            RunPhysicsSteps(1);
            // The extremes are gathered on every step, so a figure that sways away and recovers
            // before the end still fails.
            furthest = std::max(furthest, glm::length(Position(0) - start));
            lowestHead = std::min(lowestHead, Position(kHead).y);
        }
        if (state == PuppetState::Alive) {
            EXPECT_LT(furthest, 0.1f);
            EXPECT_GT(lowestHead, 1.6f) << "the upper body stays upright over the hips";
            EXPECT_LT(TargetError(kLeftLowerArm), 0.05f) << "the arms hang where the target holds them";
        } else {
            EXPECT_LT(lowestHead, 0.6f) << "without muscles the figure cannot stand";
        }
    }
}

// Only the target skeleton is posed here; the bodies have to get there through their joints within
// one second. The result is checked as position error, as world rotation and as joint angle.
TEST_F(PuppetTest, AliveFigureTurnsItsJointsTowardsTheTargetPose) {
    Ground();
    Figure();
    // Raise the left arm forwards and bend its elbow on the target skeleton, clear of the chest.
    Transform& shoulder = *puppet_->muscles[size_t(kLeftUpperArm)].target;
    Transform& elbow = *puppet_->muscles[size_t(kLeftLowerArm)].target;
    shoulder.SetLocalRotation(AngleAxis(-60, Vec3(1, 0, 0)));
    elbow.SetLocalRotation(AngleAxis(-30, Vec3(1, 0, 0)));
    RunSeconds(1.0);
    EXPECT_LT(TargetError(kLeftUpperArm), 0.04f);
    EXPECT_LT(TargetError(kLeftLowerArm), 0.06f);
    EXPECT_LT(AngleBetween(Body(kLeftLowerArm).GetTransform().Rotation(),
                           puppet_->TargetPoseOf(kLeftLowerArm).rotation),
              8.0f);
    // JointAngles has the sign and axis of the target's local rotation: -30 degrees about x on the
    // elbow must read back as about -30, between -34 and -26.
    EXPECT_NEAR(puppet_->JointAngles(kLeftLowerArm).x, -30.0f, 4.0f);
    EXPECT_NEAR(puppet_->JointAngles(kLeftUpperArm).x, -60.0f, 4.0f);
}

TEST_F(PuppetTest, JointsKeepToTheirLimitsWhenForcedBeyondThem) {
    using content::HumanoidPart;
    // One row per limit. Zero, the angle of the unbent joint, lies inside each low to high range,
    // which the starting values of lowest and highest depend on.
    struct Case {
        const char* name;
        HumanoidPart held;    // frozen in place, with everything above it
        HumanoidPart pushed;  // shoved hard, bending its joint to `held`
        Vec3 push;
        int axis;
        float low, high;  // the joint's limits on that axis, from the body plan
    };
    const Case cases[] = {
        {"knee bent forwards", HumanoidPart::UpperLegLeft, HumanoidPart::LowerLegLeft, Vec3(0, 0, 400), 0, -3,
         140},
        {"hip swung back", HumanoidPart::Hips, HumanoidPart::UpperLegLeft, Vec3(0, 0, -600), 0, -110, 25},
        {"hip swung in", HumanoidPart::Hips, HumanoidPart::UpperLegLeft, Vec3(-600, 0, 0), 1, -15, 45},
        {"elbow bent back", HumanoidPart::UpperArmRight, HumanoidPart::LowerArmRight, Vec3(0, 0, -300), 0,
         -145, 3},
        {"head tipped back", HumanoidPart::UpperSpine, HumanoidPart::Head, Vec3(0, 0, -300), 0, -40, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The figure is dead, so no muscle resists the push and the limit alone must stop the
        // joint. No ground is laid, so nothing else can hold the limb.
        Figure(Dropped(Vec3(0, 0.5f, 0), IdentityRotation()));
        for (int i = 0; i <= int(c.held); ++i) {
            // The hips and the held part become kinematic, while parts with indexes between them
            // stay simulated. When the hips are the held part the loop runs once and both
            // conditions mean the same body.
            if (i == 0 || i == int(c.held))
                Body(i).SetKinematic(true);
        }
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            // A continuous force acts over one step, so it is given again before each of the 60
            // steps to keep the joint pressed against its limit.
            Body(int(c.pushed)).Push(c.push, ForceKind::Continuous);
            RunPhysicsSteps(1);
            const float angle = puppet_->JointAngles(int(c.pushed))[c.axis];
            lowest = std::min(lowest, angle);
            highest = std::max(highest, angle);
        }
        // The limits may give by 6 degrees under load. For the knee, with limits -3 and 140,
        // angles from just above -9 to just below 146 pass.
        EXPECT_GT(lowest, c.low - 6.0f);
        EXPECT_LT(highest, c.high + 6.0f);
        // Without this a joint that never moved would pass both limit checks, since its angles
        // would all stay near zero.
        EXPECT_GT(highest - lowest, 2.0f) << "the push did bend the joint";
    }
}

// ---- teleport ----

TEST_F(PuppetTest, TeleportCarriesEveryMuscleByTheSameMove) {
    struct Case {
        const char* name;
        PuppetMode mode;
        bool moveTarget;
    };
    const Case cases[] = {
        {"active, moving the target", PuppetMode::Active, true},
        {"active, target stays", PuppetMode::Active, false},
        {"kinematic", PuppetMode::Kinematic, true},
        {"disabled", PuppetMode::Disabled, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Ground();
        Figure(Dropped(Vec3(0, 0.5f, 0), AngleAxis(60, Vec3(1, 0, 0))));
        RunSeconds(1.0);
        // The mode is changed after the limp figure has had a second to fall, so in the active
        // cases the bodies are no longer in the target pose and the teleport has an irregular pose
        // to carry.
        puppet_->SetMode(c.mode);
        RunPhysicsSteps(2);
        // Poses are recorded after the two steps above, so movement caused by the mode change
        // itself is not counted as part of the teleport.
        std::vector<RigidPose> before;
        for (const Muscle& m : puppet_->muscles)
            before.push_back(
                {m.rigidbody->GetTransform().Position(), m.rigidbody->GetTransform().Rotation()});
        const RigidPose rootBefore{puppet_->targetRoot->Position(), puppet_->targetRoot->Rotation()};
        const RigidPose to{Vec3(5, 3, -4), AngleAxis(90, Vec3(0, 1, 0))};
        // This is the rigid move that takes the old root pose onto the new one: move * rootBefore
        // gives back `to`. Applied to a body's old pose, it gives where that body must end up.
        const RigidPose move = to * Inverse(rootBefore);

        puppet_->Teleport(to.position, to.rotation, c.moveTarget);

        // No physics step comes between the teleport and this loop, so the bodies' transforms must
        // already show the new poses when Teleport returns.
        for (size_t i = 0; i < before.size(); ++i) {
            const RigidPose want = move * before[i];
            const Transform& t = puppet_->muscles[i].rigidbody->GetTransform();
            EXPECT_LT(glm::length(t.Position() - want.position), 1e-4f) << puppet_->muscles[i].name;
            EXPECT_LT(AngleBetween(t.Rotation(), want.rotation), 0.05f) << puppet_->muscles[i].name;
        }
        const Vec3 rootNow = puppet_->targetRoot->Position();
        // Compares two truths: the root must be at the destination when moveTarget is true and
        // must not be there when it is false. This works because the destination is metres away
        // from the start.
        EXPECT_EQ(glm::length(rootNow - to.position) < 1e-4f, c.moveTarget);
        // Only active mode has joints that could pull. Had the bodies moved unequally, the joints
        // would open or drag the figure back within these steps; falling for three steps from near
        // height 3 cannot bring it below 2.
        if (c.mode == PuppetMode::Active) {
            RunPhysicsSteps(3);
            EXPECT_LT(WorstGap(), 0.01f) << "a rigid move leaves every joint closed";
            EXPECT_GT(Position(0).y, 2.0f) << "the figure was not pulled back to where it was";
        }
    }
}

// ---- kinematic and disabled ----

TEST_F(PuppetTest, KinematicModeFollowsTheTargetPoseAndIgnoresPushes) {
    Ground();
    Figure();
    puppet_->SetMode(PuppetMode::Kinematic);
    SceneObject& box = DynamicBox("box", Vec3(0.0f, 3.0f, 0.0f), Vec3(0.3f), 5.0f);
    Transform& knee = *puppet_->muscles[size_t(kLeftLowerLeg)].target;
    Transform& chest = *puppet_->muscles[size_t(kUpperSpine)].target;
    for (int step = 0; step < 100; ++step) {
        // Time runs from 0 to 1.98 over the loop. At step 50 it is 1, so the root is at z 0.5, the
        // knee at about 68 degrees and the chest at about 18.
        const float t = float(step) * 0.02f;
        puppet_->targetRoot->SetPosition(Vec3(0.0f, 0.0f, t * 0.5f));
        // Adding 60 to a swing of 60 keeps the knee between 0 and 120 degrees, so it bends one way
        // only.
        knee.SetLocalRotation(AngleAxis(60.0f * std::sin(t * 3.0f) + 60.0f, Vec3(1, 0, 0)));
        chest.SetLocalRotation(AngleAxis(20.0f * std::sin(t * 2.0f), Vec3(0, 0, 1)));
        // The shove is repeated before each step and must leave no trace, as the head is held to
        // the same millimetre as the other parts.
        Body(kHead).Push(Vec3(0, 0, 500), ForceKind::Impulse);
        RunPhysicsSteps(1);
        for (size_t i = 0; i < puppet_->muscles.size(); ++i) {
            const RigidPose want = puppet_->TargetPoseOf(int(i));
            const Transform& b = puppet_->muscles[i].rigidbody->GetTransform();
            // ASSERT ends the test at the first step that strays, which keeps the log to one
            // failure and names the step where it began.
            ASSERT_LT(glm::length(b.Position() - want.position), 1e-3f)
                << puppet_->muscles[i].name << " step " << step;
            ASSERT_LT(AngleBetween(b.Rotation(), want.rotation), 0.5f) << puppet_->muscles[i].name;
        }
    }
    EXPECT_EQ(JointCount(), 0) << "kinematic bodies need no joints";
    EXPECT_GT(glm::length(box.Get<RigidBody>()->Velocity()) + std::abs(box.GetTransform().Position().x),
              0.0f);
}

TEST_F(PuppetTest, DisabledModeTakesTheBodiesOutAndLeavingItStandsThemOnTheTarget) {
    Ground();
    Figure(Dropped(Vec3(0, 0.3f, 0), AngleAxis(80, Vec3(1, 0, 0))));
    RunSeconds(1.0);
    puppet_->SetMode(PuppetMode::Disabled);
    RunPhysicsSteps(1);
    for (const Muscle& m : puppet_->muscles)
        EXPECT_FALSE(m.rigidbody->InSimulation()) << m.name;
    EXPECT_EQ(JointCount(), 0);
    SceneObject& ball = DynamicSphere("ball", Vec3(0, 1.2f, 0), 0.1f);
    RunSeconds(0.5);
    // The ball must drop from 1.2 to below 0.2 in half a second. A body left in the simulation
    // under it would hold it above that mark.
    EXPECT_LT(ball.GetTransform().Position().y, 0.2f) << "the ball falls through where the figure lay";

    // The state is set before the mode, so the figure is already alive when its bodies return to
    // the simulation and does not start out limp.
    puppet_->SetState(PuppetState::Alive);
    puppet_->SetMode(PuppetMode::Active);
    // Checked before any step: leaving Disabled has to place the bodies on the target at once, not
    // let the muscles pull them there.
    for (size_t i = 0; i < puppet_->muscles.size(); ++i)
        EXPECT_LT(TargetError(int(i)), 1e-4f) << puppet_->muscles[i].name;
    RunPhysicsSteps(1);
    // Twelve muscles give 11 joints, because the hips have no parent to be joined to.
    EXPECT_EQ(JointCount(), 11);
    EXPECT_LT(WorstGap(), 0.01f);
}

// ---- the game's reset and relaunch cycle ----

TEST_F(PuppetTest, ResetSequenceAfterATumbleStandsTheFigureAtItsStart) {
    Ground();
    HumanoidOptions o;
    o.position = Vec3(0, 0, 0);
    Figure(o);
    const Vec3 start = puppet_->targetRoot->Position();
    const Quat startRot = puppet_->targetRoot->Rotation();
    const Vec3 hipsStart = Position(0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Launch: limp, and a push forwards one step later.
        puppet_->SetState(PuppetState::Dead);
        puppet_->SetMode(PuppetMode::Active);
        RunPhysicsSteps(1);
        Body(0).Push(Vec3(0, 4, 8), ForceKind::VelocityChange);
        RunSeconds(2.5);
        // A guard for the checks below: if the launch had not moved the figure, standing at the
        // start afterwards would prove nothing.
        ASSERT_GT(glm::length(Position(0) - hipsStart), 0.5f) << "the push carried it away";
        // Reset: alive, out of the world, back to the start, onto the target, kinematic, then active.
        puppet_->SetState(PuppetState::Alive);
        puppet_->SetMode(PuppetMode::Disabled);
        puppet_->Teleport(start, startRot, true);
        puppet_->ReadTargetPose();
        // Each mode gets a frame of its own before the next switch, so all three are run and none
        // is simply overwritten.
        RunFrames(1);
        puppet_->SetMode(PuppetMode::Kinematic);
        RunFrames(1);
        puppet_->SetMode(PuppetMode::Active);
        RunFrames(1);
        float furthest = 0.0f;
        for (int i = 0; i < 50; ++i) {
            RunPhysicsSteps(1);
            ASSERT_TRUE(AllFinite());
            furthest = std::max(furthest, glm::length(Position(0) - hipsStart));
        }
        EXPECT_LT(furthest, 0.1f);
        EXPECT_LT(WorstGap(), 0.01f);
    }
}

TEST_F(PuppetTest, SwitchingStatesAndModesAtRandomNeverTearsTheFigure) {
    Ground();
    Figure();
    // The fixed seed repeats the same sequence on each run, so a failing step number can be
    // reached again.
    Random random(77);
    for (int step = 0; step < 1500; ++step) {
        if (step % 7 == 0) {
            // The upper bound of the integer Range is left out, so this gives 0 to 5, one for each
            // case below. An action falls on every seventh step, 215 in all, and the steps between
            // let its effects develop.
            const int action = random.Range(0, 6);
            switch (action) {
                case 0:
                    puppet_->SetState(random.Value() < 0.5f ? PuppetState::Alive : PuppetState::Dead);
                    break;
                case 1:
                    puppet_->SetMode(PuppetMode(random.Range(0, 3)));
                    break;
                case 2: {
                    // Sideways, upwards and turned about the vertical: never into the ground.
                    const Transform& root = *puppet_->targetRoot;
                    const Vec3 to =
                        root.Position() +
                        Vec3(random.Range(-1.0f, 1.0f), random.Range(0.0f, 1.0f), random.Range(-1.0f, 1.0f));
                    const Quat turn = AngleAxis(random.Range(-180.0f, 180.0f), Vec3(0, 1, 0));
                    // The turn is multiplied on the left, so it is about the world's vertical and
                    // keeps the root's tilt. When the last argument is false the target stays
                    // behind, and the figure is away from it when the next action comes.
                    puppet_->Teleport(to, turn * root.Rotation(), random.Value() < 0.7f);
                    break;
                }
                case 3:
                    puppet_->ReadTargetPose();
                    break;
                case 4:
                    Body(random.Range(0, 12)).Push(random.InsideUnitSphere() * 20.0f, ForceKind::Impulse);
                    break;
                case 5:
                    puppet_->SetMode(PuppetMode::Active);
                    break;
            }
        }
        RunPhysicsSteps(1);
        ASSERT_TRUE(AllFinite()) << "step " << step;
        // The allowance is wider than the 0.01 or 0.02 used for calm figures, because hard pushes
        // and sudden mode changes may stretch a joint for a moment.
        ASSERT_LT(WorstGap(), 0.08f) << "step " << step;
        // Kinematic bodies report the speed of their jump onto the target; only simulated ones can explode.
        for (const Muscle& m : puppet_->muscles) {
            if (!m.rigidbody->IsKinematic()) {
                ASSERT_LT(glm::length(m.rigidbody->Velocity()), 40.0f) << m.name << " step " << step;
            }
        }
    }
    EXPECT_EQ(world_->NonFiniteCount(), 0u);
}

// ---- punishment ----

TEST_F(PuppetTest, TenThousandRandomImpulsesLeaveTheDeadFigureWholeInsideItsBox) {
    // A closed box 4 x 3 x 4 inside, walls 1 thick. A body counts as out once its centre is a quarter of the
    // way into a wall: deeper than any capsule can press in without passing through.
    const Vec3 inner(2.0f, 3.0f, 2.0f);
    const float margin = 0.25f;
    // Box centres are set half a thickness outside the inner faces: the left wall is centred at x
    // -2.5 and 1 thick, so its face is at -2. The side walls span y -1 to 4 and overlap floor and
    // roof, which leaves no gap at the corners.
    StaticBox("floor", Vec3(0, -0.5f, 0), Vec3(6, 1, 6));
    StaticBox("roof", Vec3(0, inner.y + 0.5f, 0), Vec3(6, 1, 6));
    StaticBox("left", Vec3(-inner.x - 0.5f, inner.y / 2, 0), Vec3(1, 5, 6));
    StaticBox("right", Vec3(inner.x + 0.5f, inner.y / 2, 0), Vec3(1, 5, 6));
    StaticBox("front", Vec3(0, inner.y / 2, inner.z + 0.5f), Vec3(6, 5, 1));
    StaticBox("back", Vec3(0, inner.y / 2, -inner.z - 0.5f), Vec3(6, 5, 1));
    Figure(Dropped(Vec3(0, 0.3f, 0.8f), AngleAxis(-90, Vec3(1, 0, 0))));
    RunSeconds(1.0);

    Random random(2024);
    constexpr int kImpulses = 10000;
    constexpr int kPerStep = 5;
    for (int n = 0; n < kImpulses; n += kPerStep) {
        for (int k = 0; k < kPerStep; ++k) {
            // Normalising first makes the strength depend on the second factor alone, spread
            // evenly from 0 to 100. A point at the very centre of the sphere has no direction and
            // gives no push.
            const Vec3 impulse = NormalizedOrZero(random.InsideUnitSphere()) * random.Range(0.0f, 100.0f);
            Body(random.Range(0, int(puppet_->muscles.size()))).Push(impulse, ForceKind::Impulse);
        }
        // Five impulses go in before each step, so the 10000 take 2000 steps, and several may hit
        // the same body in one step.
        RunPhysicsSteps(1);
        ASSERT_TRUE(AllFinite()) << "after " << n << " impulses";
        for (const Muscle& m : puppet_->muscles) {
            const Vec3 p = m.rigidbody->GetTransform().Position();
            // With the margin, a centre must stay within 2.25 of the middle in x and z and between
            // -0.25 and 3.25 in height.
            ASSERT_TRUE(std::abs(p.x) < inner.x + margin && p.y > -margin && p.y < inner.y + margin &&
                        std::abs(p.z) < inner.z + margin)
                << m.name << " left the box at (" << p.x << ", " << p.y << ", " << p.z << ") after " << n
                << " impulses";
        }
    }
    EXPECT_EQ(world_->NonFiniteCount(), 0u);
    // Joint gaps are not checked during the beating, only after two quiet seconds in which the
    // joints can pull themselves shut.
    RunSeconds(2.0);
    EXPECT_LT(WorstGap(), 0.02f) << "the joints close again once the beating stops";
}

// ---- joints coming and going ----

TEST_F(PuppetTest, ReconnectMuscleJoinsItAndItsChildrenBackOnTheTarget) {
    Ground();
    Figure(Dropped(Vec3(0, 0, 0), IdentityRotation()));
    RunPhysicsSteps(5);
    puppet_->DisconnectMuscle(kLeftUpperArm);
    EXPECT_FALSE(puppet_->IsConnected(kLeftUpperArm));
    // Only the upper arm's own joint goes, 11 to 10. The forearm keeps its joint to the upper arm,
    // so the two fly off as a pair.
    EXPECT_EQ(JointCount(), 10);
    Body(kLeftUpperArm).Push(Vec3(6, 3, 0), ForceKind::VelocityChange);
    RunSeconds(1.0);
    const Vec3 shoulder = puppet_->muscles[size_t(kLeftUpperArm)].target->Position();
    ASSERT_GT(glm::length(Position(kLeftUpperArm) - shoulder), 0.5f) << "the loose arm flew off";
    EXPECT_LT(puppet_->JointGap(kLeftLowerArm), 0.02f) << "the forearm stayed on the loose arm";

    puppet_->ReconnectMuscle(kLeftUpperArm);
    EXPECT_TRUE(puppet_->IsConnected(kLeftUpperArm));
    RunPhysicsSteps(1);
    EXPECT_EQ(JointCount(), 11);
    // The gaps are checked on each of 30 steps, so a joint made while the arm was still far away
    // would show up as a stretch or a snap.
    for (int i = 0; i < 30; ++i) {
        RunPhysicsSteps(1);
        ASSERT_LT(puppet_->JointGap(kLeftUpperArm), 0.03f);
        ASSERT_LT(puppet_->JointGap(kLeftLowerArm), 0.03f);
    }
}

TEST_F(PuppetTest, DestroyingOneMuscleLetsItsJointsGoWithoutHarm) {
    Ground();
    Figure(Dropped(Vec3(0, 1, 0), AngleAxis(20, Vec3(1, 0, 0))));
    RunPhysicsSteps(10);
    Destroy(Body(kHead).GetObject());
    // The handle reads as empty once a frame has run after Destroy. The muscle's entry stays in
    // the list, so the indexes of the other muscles do not shift.
    RunFrames(1);
    EXPECT_FALSE(puppet_->muscles[size_t(kHead)].rigidbody);
    EXPECT_EQ(JointCount(), 10);
    RunSeconds(2.0);
    EXPECT_TRUE(std::all_of(puppet_->muscles.begin() + 1, puppet_->muscles.end(), [](const Muscle& m) {
        // The empty handle is tested first, which keeps the destroyed head's entry from being
        // dereferenced.
        return !m.rigidbody || IsFinite(m.rigidbody->GetTransform().Position());
    }));
    // Mode changes and a teleport go over the whole muscle list, so each of them has to cope with
    // the entry that no longer has a body.
    puppet_->SetMode(PuppetMode::Kinematic);
    puppet_->Teleport(Vec3(1, 0, 0), IdentityRotation(), true);
    puppet_->SetMode(PuppetMode::Active);
    RunPhysicsSteps(5);
    Destroy(puppet_->GetObject());
    RunFrames(2);
    EXPECT_EQ(world_->BodyCount(), 0u);
}

// ---- contacts ----

TEST_F(PuppetTest, EachMusclesContactsReachItsOwnRelay) {
    Ground();
    Figure(Dropped(Vec3(0, 0.4f, 0), AngleAxis(85, Vec3(1, 0, 0))));
    // The handlers below hold references to these three locals, so the stepping that raises
    // contacts has to happen inside this test.
    std::set<int> touched;
    int wrong = 0;
    int stays = 0;
    for (const Muscle& m : puppet_->muscles) {
        ASSERT_TRUE(m.contacts);
        m.contacts->onContactBegin.Add([&](MuscleContactRelay& relay, const Contact& c) {
            touched.insert(relay.muscleIndex);
            // A contact is wrong if it reached the relay of another part, or if the other object
            // is not the ground. Contacts between two parts of the figure therefore count as wrong
            // too.
            if (&c.thisCollider->GetObject() != &relay.GetObject() || c.otherObject->Name() != "ground")
                ++wrong;
        });
        m.contacts->onContactStay.Add([&](MuscleContactRelay&, const Contact&) { ++stays; });
    }
    RunSeconds(1.5);
    EXPECT_EQ(wrong, 0);
    // The set keeps each muscle once however often it bounces, so 6 means six different parts out
    // of twelve.
    EXPECT_GE(touched.size(), 6u) << "a figure lying on its back touches the ground with most of its parts";
    EXPECT_GT(stays, 100);
    for (size_t i = 0; i < puppet_->muscles.size(); ++i)
        EXPECT_EQ(puppet_->muscles[i].contacts->muscleIndex, int(i));
}

// ---- copies ----

TEST_F(PuppetTest, ACopyOfATemplateFigureDrivesItsOwnBodies) {
    Ground();
    SceneObject& shelf = SceneObject::CreateTemplate("figure template");
    Puppet& original = content::BuildHumanoid(&shelf.GetTransform());
    SceneObject& copy = Clone(shelf, Vec3(3, 0, 0), IdentityRotation());
    // From here puppet_ is the copy's puppet, so the checks through it concern the copy and not
    // the template.
    puppet_ = copy.FindInChildren<Puppet>();
    ASSERT_NE(puppet_, nullptr);
    ASSERT_EQ(puppet_->muscles.size(), original.muscles.size());
    for (size_t i = 0; i < puppet_->muscles.size(); ++i) {
        const Muscle& m = puppet_->muscles[i];
        // References inside the figure must be redirected when it is cloned. One that still
        // pointed at the template would make the copy steer bodies that are not its own.
        EXPECT_NE(m.rigidbody.Get(), original.muscles[i].rigidbody.Get());
        EXPECT_TRUE(m.rigidbody->GetTransform().IsChildOf(copy.GetTransform()));
        EXPECT_TRUE(m.target->IsChildOf(copy.GetTransform()));
        EXPECT_EQ(m.contacts->puppet.Get(), puppet_);
    }
    const Vec3 start = Position(0);
    RunSeconds(1.0);
    EXPECT_LT(glm::length(Position(0) - start), 0.1f);
    // Eleven joints are one figure's worth, so the template adds none.
    EXPECT_EQ(JointCount(), 11);
    EXPECT_GT(Position(kHead).y, 1.6f);
}

// ---- bad input ----

TEST_F(PuppetTest, BadMuscleRequestsAreRefusedWithAMessage) {
    Ground();
    Figure();
    SceneObject& loose = DynamicBox("loose", Vec3(5, 1, 0));
    // Parent 40 is beyond the twelve muscles, so the request gets -1 in place of an index.
    EXPECT_EQ(puppet_->AddMuscle("orphan", *loose.Get<RigidBody>(), loose.GetTransform(), 40, {}), -1);
    EXPECT_TRUE(log_->Contains("orphan"));
    EXPECT_EQ(puppet_->AddMuscle("twice", Hips(), loose.GetTransform(), -1, {}), -1);
    EXPECT_TRUE(log_->Contains("a body can be one muscle only"));
    puppet_->ReconnectMuscle(99);
    EXPECT_TRUE(log_->Contains("muscle 99 does not exist"));
    // A single NaN would spread from the root through every pose worked out from it, so the call
    // has to be refused as a whole. The steps that follow would bring such a value to light.
    puppet_->Teleport(Vec3(NAN, 0, 0), IdentityRotation(), true);
    EXPECT_TRUE(log_->Contains("not finite"));
    RunPhysicsSteps(5);
    EXPECT_TRUE(AllFinite());
    // Still twelve: neither refused muscle was left half added.
    EXPECT_EQ(puppet_->muscles.size(), 12u);
}

}  // namespace
}  // namespace ty::testing

namespace ty::testing {
namespace {

// ---- the builder ----

TEST_F(PuppetTest, BuilderMakesTheSeventyKiloFigureOnTheRagdollLayer) {
    Figure();
    const auto parts = content::HumanoidParts();
    ASSERT_EQ(puppet_->muscles.size(), parts.size());
    EXPECT_EQ(Layers::Index("Ragdoll"), 8);
    float mass = 0.0f;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Muscle& m = puppet_->muscles[i];
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.name, parts[i].name);
        // A parent always has a smaller index than its child, so one forward pass can rely on the
        // parent being there. For index 0 this also demands a negative parent, meaning none.
        EXPECT_LT(m.parent, int(i)) << "parents come first";
        EXPECT_EQ(m.rigidbody->GetObject().Layer(), 8);
        EXPECT_EQ(m.rigidbody->ContinuousCollision(), parts[i].fast);
        EXPECT_TRUE(m.target->IsChildOf(*puppet_->targetRoot));
        mass += m.rigidbody->Mass();
    }
    EXPECT_NEAR(mass, 70.0f, 1e-3f);
    EXPECT_EQ(JointCount(), 0) << "joints wait for the bodies to enter the world";
    RunPhysicsSteps(1);
    EXPECT_EQ(JointCount(), int(parts.size()) - 1);
}

TEST_F(PuppetTest, BuilderUsesTheLayerTableAsItFindsIt) {
    // The layer has to be defined before the figure is built, because the builder looks the name
    // up and takes the index it finds, here 12 in place of 8.
    Layers::Define(12, "Ragdoll");
    Figure();
    EXPECT_EQ(Hips().GetObject().Layer(), 12);
    Restart();
    Layers::Define(8, "Coins");
    Figure();
    // With 8 held by another name, the figure falls back to layer 0 and the log says why; the
    // existing layer is not overwritten.
    EXPECT_EQ(Hips().GetObject().Layer(), 0);
    EXPECT_TRUE(log_->Contains("layer 8 is already \"Coins\""));
}

}  // namespace
}  // namespace ty::testing
