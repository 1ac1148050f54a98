// The walking and shooting pieces of the level kit, set on the runner level's finish ground (wide, flat, its
// top at 0) well beside the staircase: the floating joystick and its let-go at the level end, the three
// characters, pushing bodies, climbing steps, copying a hierarchy, following the pointer and the pooled
// ball shooter.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "content/CourseLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/LevelKit/CapsuleMover.h"
#include "game/LevelKit/Character.h"
#include "game/LevelKit/CharacterMovement.h"
#include "game/LevelKit/CopyMovement.h"
#include "game/LevelKit/FloatingJoystick.h"
#include "game/LevelKit/FollowMouse.h"
#include "game/LevelKit/RigidbodyCharacter.h"
#include "game/LevelKit/RigidbodyInteraction.h"
#include "game/LevelKit/StairClimb.h"
#include "game/LevelKit/StupidScript.h"
#include "support/RunnerLevelFixture.h"

namespace {

using runner_test::RunnerLevelFixture;
using ty::SceneObject;
using ty::Vec2;
using ty::Vec3;

// A mask with one bit set, for fields such as solidLayers and groundLayer. Box and SetLayer take
// the plain layer index instead, so the two forms must not be swapped.
constexpr uint32_t kGround = 1u << content::CourseLayer::Ground;
// Open finish ground: x from -20 to 20, z from 54 to 134; the staircase is 8 wide at x = 0.
const Vec3 kOpenGround{-12.0f, 0.0f, 100.0f};
// The screen point at which each stick press lands. Pulls are measured from it, so a pull of {40,
// 0} leaves the pointer at (310, 300).
const Vec2 kStickAt{270.0f, 300.0f};

// Builds the figures, sticks and boxes the tests share. Figures start inactive and are switched on
// by the test once their components are added and configured, so no component begins work with a
// null joystick or an empty layer mask.
class RunnerLevelCharacters : public RunnerLevelFixture {
  protected:
    // Returns the object still inactive; the caller adds its movement component, fills in the
    // fields and then calls SetActive(true). `at` is where the feet stand, as a figure at rest on
    // the ground has y = 0.
    SceneObject& Walker(const char* name, Vec3 at) {
        SceneObject& o = SceneObject::Create(name);
        o.SetActive(false);
        o.GetTransform().SetPosition(at);
        o.Add<CapsuleMover>().solidLayers = kGround;
        return o;
    }
    FloatingJoystick& Stick() { return SceneObject::Create("Stick").Add<FloatingJoystick>(); }
    // Presses the stick down and pulls it by `pull` screen points; stays held.
    void Pull(Vec2 pull) {
        // The press gets a frame of its own, so that the stick can take kStickAt as the origin of
        // the pull before the pointer moves. The second frame lets it read the pull, so
        // Direction() is current when this returns.
        Input().PressAt(kStickAt);
        RunFrames(1);
        Input().MoveTo(kStickAt + pull);
        RunFrames(1);
    }
    // `at` is the middle of the box: one of height 1 has to be placed at y = 0.5 to stand on the
    // ground. It has a collider but no body; a test that wants it to move, or to be kinematic,
    // adds a RigidBody itself.
    static SceneObject& Box(const char* name, Vec3 at, Vec3 size, int layer) {
        SceneObject& o = SceneObject::Create(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(at);
        o.Add<ty::BoxCollider>().SetSize(size);
        return o;
    }
};

// Checks the stick by itself, with no figure attached: first a table of single pulls, each begun
// by a new press, then one touch that outlasts the level.
TEST_F(RunnerLevelCharacters, TheStickReadsThePullWithinItsRadiusAndLetsGoAtTheLevelEnd) {
    StartLevel();
    FloatingJoystick& stick = Stick();
    struct Case {
        Vec2 pull;
        Vec2 direction;
    };
    // Radius 80: half a pull, a pull beyond the rim, one inside the dead zone, straight down.
    for (Case c : {Case{{40, 0}, {0.5f, 0}}, Case{{300, 0}, {1, 0}}, Case{{2, 2}, {0, 0}},
                   Case{{0, -80}, {0, -1}}, Case{{-60, 80}, {-0.6f, 0.8f}}}) {
        // The pull is divided by the radius and its length capped at one. {40, 0} gives 40 / 80 =
        // 0.5; {-60, 80} is 100 long, past the rim, so only its direction (-0.6, 0.8) is left. {2,
        // 2} would be about 0.035 long and reads as zero.
        Pull(c.pull);
        EXPECT_NEAR(stick.Direction().x, c.direction.x, 1e-4f) << c.pull.x << "," << c.pull.y;
        EXPECT_NEAR(stick.Direction().y, c.direction.y, 1e-4f) << c.pull.x << "," << c.pull.y;
        // Each case has to let go before the next one presses, or the next pull would belong to a
        // touch that is already held. The frame after the release is what lets the stick notice
        // it.
        Input().Release();
        RunFrames(1);
        EXPECT_FALSE(stick.Held());
        EXPECT_EQ(stick.Direction(), Vec2(0.0f));
    }
    // Still held when the level ends: the stick lets go and stays let go while the finger stays down.
    Pull({80, 0});
    // Without a stick that is held at this point, the check after the event would pass without
    // proving anything.
    ASSERT_TRUE(stick.Held());
    GameManager::OnLevelEnd.Raise();
    EXPECT_FALSE(stick.Held());
    // The pointer moves to a full pull upwards with no new press. A stick that took the old touch
    // up again would read (0, 1) within these three frames.
    Input().MoveTo(kStickAt + Vec2(0, 80));
    RunFrames(3);
    EXPECT_EQ(stick.Direction(), Vec2(0.0f));
    Input().Release();
}

// One figure goes through four stages: falling, walking, stopping at an edge and ignoring the
// stick after the end. The later two put it back at a known place, so they don't depend on how far
// the earlier walk went.
TEST_F(RunnerLevelCharacters, CharacterMovementWalksWithTheStickFallsAndStopsAtTheEdgeOrTheLevelEnd) {
    StartLevel();
    FloatingJoystick& stick = Stick();
    // Starts two units above the ground so that there is a fall to see. At a gravity of 9.81 that
    // takes about 0.64 s, which fits in the second that follows.
    SceneObject& figure = Walker("Joystick walker", kOpenGround + Vec3(0, 2, 0));
    auto& walk = figure.Add<CharacterMovement>();
    walk.joystick = &stick;
    walk.groundLayer = kGround;
    figure.SetActive(true);
    RunSeconds(1.0);
    EXPECT_NEAR(figure.GetTransform().Position().y, 0.0f, 1e-4f) << "gravity brings it down onto the ground";

    Pull({80, 0});  // full right: +x
    // Read after Pull has run its two frames, so only the half second below is measured. The
    // expected 2.5 units mean a walking speed of 5 units a second, and the tolerance covers a
    // frame or two of movement.
    const float startX = figure.GetTransform().Position().x;
    RunSeconds(0.5);
    EXPECT_NEAR(figure.GetTransform().Position().x - startX, 2.5f, 0.15f);
    // A dot product above 0.99 means that the figure faces within about eight degrees of its
    // walking direction, so it has turned as well as moved.
    EXPECT_GT(glm::dot(figure.GetTransform().Forward(), Vec3(1, 0, 0)), 0.99f);
    EXPECT_NEAR(figure.GetTransform().Position().y, 0.0f, 1e-4f);
    Input().Release();
    RunFrames(1);

    // Walking left off the ground's edge (x = -20): the ray ahead finds nothing and it stops short.
    figure.GetTransform().SetPosition({-18.0f, 0.0f, kOpenGround.z});
    // The edge is 2 units away and two seconds of walking would cover about 10, so a figure
    // without the ground check would be far past it. The lower bound on x shows that it stopped,
    // the upper one that it did walk, and y that it did not drop.
    Pull({-80, 0});
    RunSeconds(2.0);
    EXPECT_FALSE(walk.GroundAhead());
    EXPECT_GT(figure.GetTransform().Position().x, -20.0f);
    EXPECT_LT(figure.GetTransform().Position().x, -19.0f);
    EXPECT_NEAR(figure.GetTransform().Position().y, 0.0f, 1e-4f);
    Input().Release();
    RunFrames(1);

    // Once the level is over a held stick no longer walks it.
    figure.GetTransform().SetPosition(kOpenGround);
    // Sets the flag directly and does not raise OnLevelEnd, so the stick isn't told to let go
    // here. What is tested is that the walker itself stands still while a pull is being held;
    // walking would have taken it about 2.5 units along z.
    Game().gameOver = true;
    Pull({0, 80});
    RunSeconds(0.5);
    EXPECT_NEAR(figure.GetTransform().Position().z, kOpenGround.z, 1e-4f);
    Input().Release();
}

// Walk, jump and dash are tried one after the other on the same figure. Each distance is compared
// with a position known or read just before, and the jump has to be over before the dash is
// measured.
TEST_F(RunnerLevelCharacters, TheKeyboardCharacterWalksJumpsItsHeightAndDashesItsDistance) {
    StartLevel();
    SceneObject& figure = Walker("Key walker", kOpenGround);
    auto& character = figure.Add<Character>();
    figure.SetActive(true);
    // Grounding is found while frames run, so it can't be asked for straight after activation.
    RunFrames(2);
    ASSERT_TRUE(character.IsGrounded());

    Input().KeyDown('d');
    RunSeconds(1.0);
    Input().KeyUp('d');
    RunFrames(1);
    EXPECT_NEAR(figure.GetTransform().Position().x - kOpenGround.x, 5.0f, 0.2f);
    EXPECT_GT(glm::dot(figure.GetTransform().Forward(), Vec3(1, 0, 0)), 0.99f);

    // The key is down for a single frame, so one press has to be enough for the full jump height.
    Input().KeyDown(Character::kJumpKey);
    RunFrames(1);
    Input().KeyUp(Character::kJumpKey);
    float peak = 0.0f;
    // At 60 frames a second this is two seconds, long enough to go up and land again. The height
    // is sampled once a frame, so the true top may fall between two samples; the tolerance on the
    // peak allows for that.
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        peak = std::max(peak, figure.GetTransform().Position().y);
    }
    EXPECT_NEAR(peak, character.jumpHeight, 0.15f);
    EXPECT_NEAR(figure.GetTransform().Position().y, 0.0f, 2e-3f);  // within the ray cast's precision
    EXPECT_TRUE(character.IsGrounded());

    // The dash is measured from here, since the walk has already moved the figure about 5 units.
    // Two seconds give the dash time to run out, so the difference is its whole length.
    const float before = figure.GetTransform().Position().x;
    Input().KeyDown(Character::kDashKey);
    RunFrames(1);
    Input().KeyUp(Character::kDashKey);
    RunSeconds(2.0);
    EXPECT_NEAR(figure.GetTransform().Position().x - before, character.dashDistance, 0.4f);
}

// Unlike the walkers above, this figure is a physics body without a CapsuleMover, so its speed is
// read from the body's velocity.
TEST_F(RunnerLevelCharacters, TheBodyCharacterRunsAtTheStickSpeedAndJumpsItsHeight) {
    StartLevel();
    FloatingJoystick& stick = Stick();
    SceneObject& figure = SceneObject::Create("Body walker");
    figure.SetActive(false);
    // Starts just clear of the ground, so that the capsule does not begin in contact with it; the
    // half second below lets it settle.
    figure.GetTransform().SetPosition(kOpenGround + Vec3(0, 0.05f, 0));
    auto& shape = figure.Add<ty::CapsuleCollider>();
    shape.SetRadius(0.3f);
    shape.SetHeight(1.8f);
    // Half the height of 1.8, which puts the bottom of the capsule at the object's origin.
    // Position().y is therefore the height of the feet.
    shape.SetCenter({0, 0.9f, 0});
    auto& body = figure.Add<ty::RigidBody>();
    // With its rotation free, an upright capsule could tip over when it is driven along the
    // ground.
    body.SetConstraints(ty::Freeze::Rotation);
    auto& character = figure.Add<RigidbodyCharacter>();
    character.joystick = &stick;
    character.groundLayer = kGround;
    figure.SetActive(true);
    RunSeconds(0.5);
    ASSERT_TRUE(character.IsGrounded());

    Pull({0, 40});  // half up: +z at half speed
    RunSeconds(0.5);
    EXPECT_NEAR(body.Velocity().z, character.speed * 0.5f, 0.05f);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 0.05f);
    Input().Release();
    RunSeconds(0.2);
    EXPECT_NEAR(body.Velocity().z, 0.0f, 0.05f);

    // Taken from the figure and not assumed to be 0, because a resting body can sit slightly above
    // or below the surface. The jump height is measured from this value.
    const float ground = figure.GetTransform().Position().y;
    character.Jump();
    RunFrames(10);
    // In the air a second jump is not taken: the rise only slows.
    const float rising = body.Velocity().y;
    // The body must still be moving up clearly. Only then does the next check tell the cases
    // apart: a second jump that was taken would raise the velocity, while gravity alone lowers it.
    // It also means that the top is still ahead when the sampling below begins.
    ASSERT_GT(rising, 1.0f);
    character.Jump();
    RunPhysicsSteps(1);
    EXPECT_LT(body.Velocity().y, rising);
    float peak = ground;
    for (int i = 0; i < 90; ++i) {
        RunFrames(1);
        peak = std::max(peak, figure.GetTransform().Position().y);
    }
    EXPECT_NEAR(peak - ground, character.jumpHeight, 0.2f);
}

// The same walk into the same box, once with a free body and once with a kinematic one. The free
// box has to travel; the kinematic one must stay put and still be an obstacle.
TEST_F(RunnerLevelCharacters, AWalkerPushesFreeBodiesAndLeavesKinematicOnesStanding) {
    StartLevel();
    FloatingJoystick& stick = Stick();
    for (bool kinematic : {false, true}) {
        SceneObject& figure = Walker("Pusher", kOpenGround);
        auto& walk = figure.Add<CharacterMovement>();
        walk.joystick = &stick;
        walk.groundLayer = kGround;
        figure.Add<RigidbodyInteraction>().pushPower = 3.0f;
        figure.SetActive(true);
        // The box is 1 wide, so its near face is 1 unit from the walker's start. It is put on the
        // ground layer because that is the one layer Walker lists as solid.
        const Vec3 boxAt = kOpenGround + Vec3(1.5f, 0.5f, 0);
        SceneObject& box = Box("Pushed box", boxAt, Vec3(1.0f), content::CourseLayer::Ground);
        auto& body = box.Add<ty::RigidBody>();
        body.SetKinematic(kinematic);
        RunSeconds(0.3);
        Pull({80, 0});
        // Time for about 5 units of free walking, well over the gap of 1, so the walker is sure to
        // reach the box.
        RunSeconds(1.0);
        Input().Release();
        RunFrames(1);
        if (kinematic) {
            EXPECT_NEAR(box.GetTransform().Position().x, boxAt.x, 1e-3f);
            EXPECT_LT(figure.GetTransform().Position().x, boxAt.x - 0.5f) << "the box still stops the walker";
        } else {
            EXPECT_GT(box.GetTransform().Position().x, boxAt.x + 1.0f);
        }
        // The next round uses the same places, so both objects have to be gone first. Otherwise
        // the new walker would start inside the old one or meet two boxes.
        ty::Destroy(figure);
        ty::Destroy(box);
        RunFrames(1);
    }
}

// A step of 0.2 and a wall of 1.0 are approached in the same way at the same speed, so only the
// height decides whether StairClimb lifts the body.
TEST_F(RunnerLevelCharacters, ABodyClimbsALowStepButNotAWall) {
    StartLevel();
    struct Case {
        float height;
        bool climbs;
    };
    float x = kOpenGround.x;
    for (Case c : {Case{0.2f, true}, Case{1.0f, false}}) {
        const Vec3 start(x, 0.02f, kOpenGround.z);
        // The box is 4 deep with its middle 3 ahead, so its front face is 1 unit from the start.
        // Its height is added by halves around the middle, which puts the top at 0.02 + height, or
        // 0.22 for the low step.
        Box("Step", start + Vec3(0, c.height * 0.5f, 3.0f), Vec3(2.0f, c.height, 4.0f),
            content::CourseLayer::Ground);
        SceneObject& climber = SceneObject::Create("Climber");
        climber.SetActive(false);
        climber.GetTransform().SetPosition(start);
        auto& shape = climber.Add<ty::CapsuleCollider>();
        shape.SetRadius(0.3f);
        shape.SetHeight(1.2f);
        shape.SetCenter({0, 0.6f, 0});
        auto& body = climber.Add<ty::RigidBody>();
        body.SetConstraints(ty::Freeze::Rotation);
        auto& climb = climber.Add<StairClimb>();
        climb.groundLayer = kGround;
        climber.SetActive(true);
        bool climbed = false;
        for (int i = 0; i < 120; ++i) {
            const Vec3 v = body.Velocity();
            // The forward speed is set again each frame, since contact with the step would
            // otherwise use it up. v.y is passed through unchanged, so that gravity and any lift
            // from the climb are kept. Free of obstacles, 120 frames at 1.5 would cover 3 units.
            body.SetVelocity({0, v.y, 1.5f});
            RunFrames(1);
            // Climbing may be true for just a few frames, so it is remembered over the whole run
            // instead of being read at the end.
            climbed = climbed || climb.Climbing();
        }
        EXPECT_EQ(climbed, c.climbs) << c.height;
        if (c.climbs) {
            EXPECT_NEAR(climber.GetTransform().Position().y, c.height, 0.05f);
            EXPECT_GT(climber.GetTransform().Position().z, start.z + 1.5f)
                << "up on the step and on along it";
        } else {
            EXPECT_LT(climber.GetTransform().Position().y, 0.1f);
            EXPECT_LT(climber.GetTransform().Position().z, start.z + 1.0f);
        }
        // The first step stays in the level, so the second case is moved 5 units aside. That is x
        // = -7, where a box 2 wide is still clear of the staircase.
        x += 5.0f;
    }
}

// A copier with a pose of its own follows a leader of the same build. Movements are carried over
// as offsets from both first poses, so the copier keeps its difference instead of snapping to the
// leader.
TEST_F(RunnerLevelCharacters, CopyMovementFollowsTheSameNamedBonesEveryDelayBeyondItsDistance) {
    StartLevel();
    // Builds root, Arm and Hand with the same names and offsets each time, as the names are what
    // the pairs are found by. `extra` adds a child that has no partner in the other rig.
    auto rig = [](const char* name, Vec3 root, bool extra) {
        SceneObject& top = SceneObject::Create(name);
        top.GetTransform().SetPosition(root);
        SceneObject& arm = SceneObject::Create("Arm", &top.GetTransform());
        arm.GetTransform().SetLocalPosition({0, 1, 0});
        SceneObject& hand = SceneObject::Create("Hand", &arm.GetTransform());
        hand.GetTransform().SetLocalPosition({0, 0.5f, 0});
        if (extra)
            SceneObject::Create("Only here", &top.GetTransform());
        return &top;
    };
    SceneObject* target = rig("Leader", kOpenGround, false);
    SceneObject& copier = *rig("Copier", kOpenGround + Vec3(3, 0, 0), true);
    copier.SetActive(false);
    ty::Transform& ownHand = *copier.GetTransform().FindChild("Arm")->FindChild("Hand");
    ty::Transform& leadHand = *target->GetTransform().FindChild("Arm")->FindChild("Hand");
    ownHand.SetLocalPosition({0.2f, 0.5f, 0});  // its own first pose differs from the leader's
    auto& copy = copier.Add<CopyMovement>();
    copy.target = &target->GetTransform();
    copy.delay = 0.5f;
    copy.minDistance = 0.1f;
    copier.SetActive(true);
    RunFrames(1);
    EXPECT_EQ(copy.PairCount(), 2u) << "Arm and Hand; the unmatched child is left";

    struct Case {
        Vec3 leaderMove;
        bool copied;
    };
    Vec3 expected(0.2f, 0.5f, 0);
    // The leader's hand goes to y = 0.55, then 1.15, then x = -1. The first move is only 0.05,
    // under the minimum distance of 0.1, so nothing is copied. It isn't lost: the second case
    // copies the whole 0.65, and the own hand goes from (0.2, 0.5) to (0.2, 1.15).
    for (Case c : {Case{{0, 0.05f, 0}, false}, Case{{0, 0.6f, 0}, true}, Case{{-1, 0, 0}, true}}) {
        leadHand.SetLocalPosition(leadHand.LocalPosition() + c.leaderMove);
        // The waits are chosen to fit copies half a second apart. The early looks come at about
        // 0.2, 0.8 and 1.4 s, the late ones at 0.6, 1.2 and 1.8 s, with one copy due between each
        // pair. Changing one wait moves all the later cases against that beat.
        RunSeconds(0.2);
        EXPECT_NEAR(glm::length(ownHand.LocalPosition() - expected), 0.0f, 1e-4f) << "not before the delay";
        RunSeconds(0.4);
        if (c.copied)
            expected = Vec3(0.2f, 0.5f, 0) + (leadHand.LocalPosition() - Vec3(0, 0.5f, 0));
        EXPECT_NEAR(glm::length(ownHand.LocalPosition() - expected), 0.0f, 1e-4f) << c.leaderMove.y;
    }
    // A turn comes across as a turn from its own first pose.
    leadHand.SetLocalEuler({0, 0, 90});
    RunSeconds(0.6);
    EXPECT_LT(ty::AngleBetween(ownHand.LocalRotation(), ty::FromEuler({0, 0, 90})), 0.1f);
}

// Checks where the follower hangs for two pointer positions, then presses once and watches the
// scale swing out and come back.
TEST_F(RunnerLevelCharacters, TheFollowerHangsUnderThePointerAndWobblesOncePerPress) {
    StartLevel();
    SceneObject& follower = SceneObject::Create("Follower");
    // A starting scale other than one shows that the wobble returns to the object's own scale and
    // not to 1.
    follower.GetTransform().SetLocalScale(Vec3(2.0f));
    auto& follow = follower.Add<FollowMouse>();
    ty::Camera* camera = ty::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (Vec2 at : {Vec2(100, 200), Vec2(400, 700)}) {
        Input().MoveTo(at);
        RunFrames(1);
        // The expected place is worked out from the camera itself. Distance from the camera and
        // direction along this ray together fix a single point; either check alone would let a
        // wrong position pass.
        const ty::Ray ray = camera->ScreenRay(at);
        const Vec3 p = follower.GetTransform().Position();
        EXPECT_NEAR(glm::length(p - camera->GetTransform().Position()), follow.distance, 1e-3f);
        EXPECT_GT(glm::dot(glm::normalize(p - ray.origin), glm::normalize(ray.direction)), 0.9999f);
    }
    Input().PressAt({400, 700});
    RunFrames(1);
    ASSERT_TRUE(follow.Wobbling());
    float widest = 0.0f;
    // The pointer stays down, so the wobble has to end by itself and not because of a release. The
    // limit of 30 frames is about twice its length and turns an endless wobble into a failed check
    // instead of a hang.
    for (int i = 0; i < 30 && follow.Wobbling(); ++i) {
        widest = std::max(widest, std::abs(follower.GetTransform().LocalScale().x - 2.0f));
        RunFrames(1);
    }
    Input().Release();
    EXPECT_FALSE(follow.Wobbling()) << "one period of 2π/25 s, about 15 frames";
    EXPECT_NEAR(widest, 0.2f, 0.03f);
    // Compared exactly, without a tolerance: small errors from the swing must not be left behind,
    // or they could add up over many presses.
    EXPECT_EQ(follower.GetTransform().LocalScale(), Vec3(2.0f));
}

// Follows a pool of three balls through firing, hitting, reuse and return. The times are chosen
// around the interval of 0.2 s and the lifetime of 1 s, so changing either means working the waits
// out again.
TEST_F(RunnerLevelCharacters, TheShooterFiresItsPoolInTurnAndTheBallsComeBack) {
    StartLevel();
    SceneObject& ball = SceneObject::CreateTemplate("Shot ball");
    ball.Add<ty::SphereCollider>().SetRadius(0.2f);
    auto& ballBody = ball.Add<ty::RigidBody>();
    // Without gravity the balls keep the height of the gun, which is also the height of the
    // target's middle.
    ballBody.SetUseGravity(false);
    ball.Add<Ball>().lifetime = 1.0f;
    // The near face is 6 - 1.5 = 4.5 units ahead. At 20 units a second a ball gets there in under
    // a quarter of a second, so the earlier shots have struck by the first check.
    SceneObject& target = Box("Struck ball", kOpenGround + Vec3(0, 1, 6), Vec3(3.0f), 0);
    target.Add<ty::RigidBody>().SetKinematic(true);
    auto& struck = target.Add<OtherBall>();

    SceneObject& gun = SceneObject::Create("Ball shooter");
    // Kept inactive until the template, pool size and interval are set, because the pool is built
    // from them once the gun is running.
    gun.SetActive(false);
    gun.GetTransform().SetPosition(kOpenGround + Vec3(0, 1, 0));
    auto& shooter = gun.Add<StupidScript>();
    shooter.ball = &ball;
    shooter.poolSize = 3;
    shooter.interval = 0.2f;
    shooter.shotSpeed = 20.0f;
    gun.SetActive(true);
    RunFrames(1);
    ASSERT_EQ(shooter.Pool().size(), 3u);
    // Counted after the pool exists, so that an object made by a later shot would show up as a
    // difference.
    const size_t objectsWithPool = ty::AllObjects().size();

    // Shots fall at about 0.2, 0.4 and 0.6 s. The extra 0.05 keeps the check clear of a frame
    // boundary on either side.
    RunSeconds(0.65);
    EXPECT_EQ(shooter.Shots(), 3);
    int flying = 0;
    for (const auto& b : shooter.Pool())
        flying += b->IsActive() ? 1 : 0;
    EXPECT_EQ(flying, 3);
    EXPECT_GT(struck.hits, 0) << "the balls fly along the muzzle's forward into the target";
    // A fourth shot reuses a pooled ball; nothing new is made.
    RunSeconds(0.2);
    // The fourth shot comes at about 0.8 s, when the first ball, fired at 0.2, still has time left
    // to live. The pool therefore has to hand out a ball that is in use, not one that has come
    // back.
    EXPECT_EQ(shooter.Shots(), 4);
    EXPECT_EQ(ty::AllObjects().size(), objectsWithPool);
    shooter.interval = 0.0f;  // stop shooting: every ball goes back after its lifetime
    // Slightly longer than the lifetime of 1 s, so that even the ball fired last has run out.
    RunSeconds(1.1);
    for (const auto& b : shooter.Pool())
        EXPECT_FALSE(b->IsActive());
}

}  // namespace
