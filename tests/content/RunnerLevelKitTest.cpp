// The level kit at work in the runner level: the staircase's steps and multipliers, the landing, the finish
// field, the fail trigger, and the small movers, triggers and input readers placed into the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/AnimationController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/TextLabel.h"
#include "game/LevelKit/AnimationEventHelper.h"
#include "game/LevelKit/DisableOnTap.h"
#include "game/LevelKit/EnableOnEntry.h"
#include "game/LevelKit/ImageToggle.h"
#include "game/LevelKit/LerpMultipleWaypoints.h"
#include "game/LevelKit/LevelEnding.h"
#include "game/LevelKit/LevelFailTrigger.h"
#include "game/LevelKit/Meta.h"
#include "game/LevelKit/MoveBetweenPoints.h"
#include "game/LevelKit/MoveOnEntry.h"
#include "game/LevelKit/MoveUp.h"
#include "game/LevelKit/MovingPlatform.h"
#include "game/LevelKit/PlayOnMouseUp.h"
#include "game/LevelKit/RemoveOnEntry.h"
#include "game/LevelKit/Rotate.h"
#include "game/LevelKit/RotateMultiple.h"
#include "game/LevelKit/TouchMovement.h"
#include "game/LevelKit/TreasureChest.h"
#include "game/LevelKit/Waypoints.h"
#include "game/Template/BtnPulse.h"
#include "support/RunnerLevelFixture.h"

namespace {

using runner_test::RunnerLevelFixture;
using namespace content::RunnerLayout;
using ty::Vec3;

// A layer index, passed to SetLayer as it is and shifted into a bit where a mask is wanted. The
// staircase steps and the finish field react to bodies on this layer and ignore the default one.
constexpr int kRagdoll = 8;

// Adds a count of level wins to the runner level, so that tests can tell one win from none or from
// several. Tests that call BuildLevel begin before play has started; StartLevel is used where play
// must be running.
class RunnerLevelKit : public RunnerLevelFixture {
  protected:
    void SetUp() override {
        RunnerLevelFixture::SetUp();
        // `this` serves as the key under which the listener is registered, and TearDown needs the
        // same key to take it off again.
        GameManager::OnLevelWin.Add(this, [this] { ++wins_; });
    }
    void TearDown() override {
        // The event is static and outlives the fixture, while the listener holds `this`. Left
        // registered, it would be called on a destroyed fixture by the next test that wins a
        // level.
        GameManager::OnLevelWin.Remove(this);
        RunnerLevelFixture::TearDown();
    }
    // A trigger box across the track at `z`, on the default layer.
    static ty::SceneObject& TrackTrigger(const char* name, float z) {
        ty::SceneObject& o = ty::SceneObject::Create(name);
        o.GetTransform().SetPosition({0, 1, z});
        auto& box = o.Add<ty::BoxCollider>();
        // With its middle at height 1 and a height of 2 it reaches from the ground up to 2. It is
        // half a unit thick, so a body touches it a quarter unit before `z`.
        box.SetSize({10, 2, 0.5f});
        box.SetTrigger(true);
        return o;
    }
    // Looks the board up by name on each call and doesn't check the result, so a level must have
    // been built first. Don't keep the reference across a Restart.
    ty::Transform& Board() { return Named("Runner board")->GetTransform(); }
    // Returns false if the board hasn't passed `z` when the limit runs out, so callers should
    // assert the result before checking what lies behind that point.
    bool PassZ(float z) {
        return RunUntil([this, z] { return Board().Position().z > z; }, 10.0);
    }
    int wins_ = 0;
};

// With every chance drawn at or above the nearby threshold, each step is worth one more than its place (up to
// the last colour) and the wall behind them all is worth the step count.
TEST_F(RunnerLevelKit, StaircaseWithEveryDrawAtOrAboveTheThreshold) {
    BuildLevel();
    LevelEnding& ending = The<LevelEnding>();
    for (float chance : {0.7f, 0.99f}) {
        // Replaces the random draw with a constant, which makes the staircase predictable. 0.7 is
        // the threshold itself and shows that it counts as above; 0.99 lies near the top of the
        // range.
        ending.chanceDraw = [chance] { return chance; };
        for (const auto& step : ending.multipls)
            if (step)
                ty::Destroy(step->GetObject());
        // Run by hand after the old steps were destroyed, so both rounds start from an empty
        // staircase. The size check that follows also shows that the list is filled anew and not
        // appended to: `amount` steps and the wall.
        ending.SpawnStaircase();
        ASSERT_EQ(ending.multipls.size(), size_t(ending.amount) + 1);
        const int colors = int(ending.allColors.size());
        // There are as many colours as steps, so the cap is reached on the last step only. With
        // ten of each, steps 0 to 8 would be worth 1 to 9, and step 9 would be worth 9 as well.
        ASSERT_EQ(colors, ending.amount);
        const Vec3 templateScale = ending.levelEndingMultiplier->GetTransform().LocalScale();
        for (int i = 0; i < ending.amount; ++i) {
            const LevelEndingMultiplier& step = *ending.multipls[size_t(i)];
            EXPECT_EQ(step.multiplyAmount, std::min(i + 1, colors - 1)) << "step " << i;
            EXPECT_EQ(step.labelText->Text(), "x" + std::to_string(step.multiplyAmount));
            // Worth more than its place: no taller nor deeper than the template.
            const Vec3 s = step.GetTransform().LocalScale();
            // False for the capped last step, whose worth equals its place, so its size is left
            // unchecked.
            if (step.multiplyAmount > i) {
                EXPECT_LE(s.y, templateScale.y + 1e-5f);
                EXPECT_LE(s.z, templateScale.z + 1e-5f);
            }
            EXPECT_FALSE(step.collectible->IsActive());
        }
        const LevelEndingMultiplier& wall = *ending.multipls.back();
        // The wall is last in the list and follows a rule of its own: it is worth the full step
        // count, one more than the highest step.
        EXPECT_EQ(wall.multiplyAmount, ending.amount);
        EXPECT_FLOAT_EQ(wall.GetTransform().LocalScale().y, LevelEnding::kWallHeight);
        RunFrames(1);
    }
}

// Whatever the draws, each step stands on the one before: its bottom on the other's top, its front on the
// other's back; a nearby colour stays within five of the step's place.
TEST_F(RunnerLevelKit, StaircaseStepsStandOnEachOther) {
    BuildLevel();
    // The level builds its staircase as it starts up, so a frame has to run before the list can be
    // read. The draws are left random here, which is why only relations between neighbours and
    // ranges are checked.
    RunFrames(1);
    LevelEnding& ending = The<LevelEnding>();
    ASSERT_EQ(ending.multipls.size(), size_t(ending.amount) + 1);
    for (size_t i = 1; i < ending.multipls.size(); ++i) {
        // Positions are middles, so half the scale leads to a face. A step at y = 1 with scale 2
        // has its top at 2, and a next one of scale 1 then has to be at 2.5.
        const ty::Transform& a = ending.multipls[i - 1]->GetTransform();
        const ty::Transform& b = ending.multipls[i]->GetTransform();
        EXPECT_NEAR(a.LocalPosition().y + a.LocalScale().y * 0.5f,
                    b.LocalPosition().y - b.LocalScale().y * 0.5f, 1e-3f)
            << "step " << i;
        EXPECT_NEAR(a.LocalPosition().z + a.LocalScale().z * 0.5f,
                    b.LocalPosition().z - b.LocalScale().z * 0.5f, 1e-3f)
            << "step " << i;
        // The wall at the end of the list is left out, as its worth doesn't come from a draw. For
        // step 2 the allowed range is 1 to 7, since the lower end is kept from falling below 1;
        // for step 8 it is 3 to 13.
        if (i < size_t(ending.amount)) {
            EXPECT_GE(ending.multipls[i]->multiplyAmount, std::max(1, int(i) - 5)) << "step " << i;
            EXPECT_LE(ending.multipls[i]->multiplyAmount, int(i) + 5) << "step " << i;
        }
    }
    // The rainbow turns by the hue step each colour.
    EXPECT_NE(ending.allColors.front(), ending.allColors.back());
}

// Two steps touched in one frame: both report, only the higher (the level's multiplier) wins and flashes.
TEST_F(RunnerLevelKit, TwoStepsInOneFrameOnlyTheHigherWins) {
    StartLevel();
    LevelEnding& ending = The<LevelEnding>();
    LevelEndingMultiplier& low = *ending.multipls[2];
    LevelEndingMultiplier& high = *ending.multipls[6];
    // A place higher up doesn't by itself mean a higher worth, because a step may differ from its
    // place by up to five. The rest of the test relies on this order.
    ASSERT_LT(low.multiplyAmount, high.multiplyAmount);
    ty::SceneObject& body = ty::SceneObject::Create("Falling part");
    body.SetLayer(kRagdoll);
    // Five units above the upper step, and so above the lower one too. A step ignores a body that
    // is below it, so one position has to serve for both touches.
    body.GetTransform().SetPosition(high.GetTransform().Position() + Vec3(0, 5, 0));
    ty::Contact contact;
    contact.otherObject = &body;
    // The contacts are handed over directly, which puts both in the same frame without relying on
    // physics. The higher step goes first on purpose: the later, lower touch must not overwrite
    // the multiplier.
    for (LevelEndingMultiplier* step : {&high, &low})
        step->OnContactBegin(contact);
    EXPECT_TRUE(low.blink);
    EXPECT_TRUE(high.blink);
    EXPECT_EQ(Game().lvlMultiplier, high.multiplyAmount);
    // Reporting happens at once, but the winner is settled later, when both touches are known. The
    // win count and the materials can only be checked after this frame.
    RunFrames(1);
    EXPECT_EQ(wins_, 1);
    EXPECT_TRUE(Game().LevelwinCanvas->IsActive());
    EXPECT_EQ(high.mesh->SharedMaterial(), high.white);
    // The lower step has reported too, but it must keep its own material, as only the winner
    // flashes.
    EXPECT_EQ(low.mesh->SharedMaterial(), low.mat);
    // The flash ends on the step's own colour.
    RunSeconds(LevelEndingMultiplier::kFlashes * LevelEndingMultiplier::kFlashSeconds + 0.5);
    // The wait is the length of all the flashes and half a second more. Ending on white would mean
    // that the flash stopped halfway through a change.
    EXPECT_EQ(high.mesh->SharedMaterial(), high.mat);
}

TEST_F(RunnerLevelKit, AStepIgnoresWhatComesFromBelowOrFromAnotherLayer) {
    StartLevel();
    LevelEndingMultiplier& step = *The<LevelEnding>().multipls[4];
    struct Case {
        int layer;
        float above;
    };
    // Each case breaks exactly one condition: the first has the right layer but comes from below,
    // the second comes from above but on the default layer. A step that checked just one of the
    // two would fail here.
    for (const Case& c : {Case{kRagdoll, -1.0f}, Case{0, 5.0f}}) {
        ty::SceneObject& body = ty::SceneObject::Create("Toucher");
        body.SetLayer(c.layer);
        body.GetTransform().SetPosition(step.GetTransform().Position() + Vec3(0, c.above, 0));
        ty::Contact contact;
        contact.otherObject = &body;
        step.OnContactBegin(contact);
        EXPECT_FALSE(step.blink) << "layer " << c.layer << " at " << c.above;
    }
    // A win is only declared a frame after the touch, so the counts would be zero at this point
    // even for a step that had wrongly accepted the body.
    RunFrames(1);
    EXPECT_EQ(Game().lvlMultiplier, 0);
    EXPECT_EQ(wins_, 0);
}

TEST_F(RunnerLevelKit, TheFinishFieldWinsForAFigureThatMissesEveryStep) {
    StartLevel();
    Meta& meta = The<Meta>();
    struct Case {
        int layer;
        bool wins;
    };
    // The order matters. `crossed` and wins_ carry over from one round to the next, so the body
    // that must not win has to be dropped first.
    for (const Case& c : {Case{0, false}, Case{kRagdoll, true}}) {
        ty::SceneObject& part = ty::SceneObject::Create("Dropped part");
        part.SetLayer(c.layer);
        // Fifteen units to either side is well clear of the staircase, so the part meets no step
        // on its way down. Using opposite sides keeps the second part from landing on the first.
        part.GetTransform().SetPosition({c.wins ? 15.0f : -15.0f, 2.0f, 90.0f});
        part.Add<ty::SphereCollider>().SetRadius(0.2f);
        part.Add<ty::RigidBody>().SetMass(1.0f);
        // Long enough for a fall of 2 units, so that the default-layer part has really been
        // through the field when it is found not to have won.
        RunSeconds(1.5);
        EXPECT_EQ(meta.crossed, c.wins) << "layer " << c.layer;
        EXPECT_EQ(wins_, c.wins ? 1 : 0) << "layer " << c.layer;
    }
    // Checked after the winning round, so the effects belong to the crossing by the second part.
    for (const auto& effect : meta.particles)
        EXPECT_TRUE(effect->IsPlaying());
}

TEST_F(RunnerLevelKit, TheFailTriggerLosesTheLevelOrPulsesTheEntering) {
    struct Case {
        bool fail;
        bool lost;
        bool pulsing;
    };
    // The same fall is played twice in a new level each time, with only the trigger's `fail`
    // switch changed. Losing and pulsing exclude each other.
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
        StartLevel();
        ty::SceneObject& board = *Named("Runner board");
        BtnPulse& pulse = board.Add<BtnPulse>();
        // Off at the start, so that finding it enabled later can only mean that the trigger
        // switched it on.
        pulse.SetEnabled(false);
        The<LevelFailTrigger>().fail = c.fail;
        // With its own movement stopped, the platform stays where HoldPlatformAt puts it, and the
        // board's path no longer depends on the moment it arrives.
        The<MovingPlatform>().SetEnabled(false);
        HoldPlatformAt(2.5f);
        Drag(40.0f, 40);
        // The result is not asserted, since a round that isn't lost may run to the limit. Either
        // way the checks below see the state after the board has had time to reach the trigger.
        RunUntil([] { return Game().gameOver; }, 5.0);
        EXPECT_EQ(Game().GameOverCanvas->IsActive(), c.lost) << "fail " << c.fail;
        EXPECT_EQ(pulse.IsEnabled(), c.pulsing) << "fail " << c.fail;
        // Clears the finished level away so that the next round's StartLevel begins afresh, with
        // the trigger and the platform back in their original state.
        Restart();
    }
}

// The triggers stand along the track in the order the board meets them: bridge at 1, door at 2,
// coin at 3, crate at 4 and chest at 5. The checks stop once on the way and once after the win.
TEST_F(RunnerLevelKit, EntryTriggersReactToThePlayerOnly) {
    BuildLevel();
    ty::SceneObject& chestObject = TrackTrigger("Chest", 5.0f);
    auto& chest = chestObject.Add<TreasureChest>();
    chest.amountOfCoins = 7;
    auto& lid = chestObject.Add<ty::AnimationController>();
    lid.AddState("shut");
    // Declared here and not yet set, so reading it as true later shows that the chest opened the
    // lid.
    lid.AddBool(TreasureChest::kOpenParameter);
    chest.animator = &lid;

    ty::SceneObject& coin = TrackTrigger("Coin", 3.0f);
    coin.Add<RemoveOnEntry>().collisionLayer = 1u << kRunnerLayer;
    ty::SceneObject& untouched = TrackTrigger("Crate pickup", 4.0f);
    // The same component on the same track as the coin, but listening for another layer. The board
    // passes through it too, so its survival shows that the mask decides.
    untouched.Add<RemoveOnEntry>().collisionLayer = 1u << kRagdoll;

    ty::SceneObject& door = TrackTrigger("Door", 2.0f);
    auto& opener = door.Add<EnableOnEntry>();
    opener.playerLayer = 1u << kRunnerLayer;
    auto& doorAnimator = door.Add<ty::AnimationController>();
    doorAnimator.AddState("closed");
    doorAnimator.AddTrigger(EnableOnEntry::kActivateTrigger);
    opener.animator = &doorAnimator;

    ty::SceneObject& bridgeTrigger = TrackTrigger("Bridge trigger", 1.0f);
    auto& bridge = bridgeTrigger.Add<MoveOnEntry>();
    ty::SceneObject& plank = ty::SceneObject::Create("Plank");
    // Ten units below its goal and inactive, so that switching it on and moving it can be seen
    // separately.
    plank.GetTransform().SetPosition({0, -10, 8});
    plank.SetActive(false);
    ty::SceneObject& plankGoal = ty::SceneObject::Create("Plank goal");
    plankGoal.GetTransform().SetPosition({0, 0, 8});
    // Objects and targets belong together by position in the two lists, so both need the same
    // length and order.
    bridge.objects = {&plank.GetTransform()};
    bridge.targets = {&plankGoal.GetTransform()};

    // Play begins by itself some time after BuildLevel. Instance is tested first because the
    // condition may run before a manager exists.
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance && !GameManager::Instance->gameOver; }, 5.0));
    // At 2.5 the board is past the bridge and the door but hasn't touched the coin, whose trigger
    // begins at 2.75. The plank is only on its way by then, so the height check asks for more than
    // -10 and not for the goal.
    ASSERT_TRUE(PassZ(2.5f));
    EXPECT_TRUE(bridge.Entered());
    EXPECT_TRUE(plank.IsActive());
    EXPECT_GT(plank.GetTransform().Position().y, -10.0f);
    EXPECT_TRUE(doorAnimator.IsTriggerSet(EnableOnEntry::kActivateTrigger));
    ASSERT_TRUE(RunUntil([this] { return wins_ > 0; }, 5.0));
    EXPECT_FALSE(coin.IsActive());
    EXPECT_TRUE(untouched.IsActive());
    EXPECT_EQ(Game().currentLevelCoins, 7);
    EXPECT_EQ(wins_, 1);
    EXPECT_TRUE(lid.GetBool(TreasureChest::kOpenParameter));
    RunSeconds(1.0);
    // One more second lets the plank finish its way, after which it has to be at the goal's
    // height.
    EXPECT_NEAR(plank.GetTransform().Position().y, 0.0f, 0.01f);
}

TEST_F(RunnerLevelKit, MoversTurnRiseAndSwingAsConfigured) {
    BuildLevel();
    ty::SceneObject& spinner = ty::SceneObject::Create("Spinner");
    auto& rotate = spinner.Add<Rotate>();
    rotate.speed = 2.0f;  // 180 degrees a second
    ty::SceneObject& wheels = ty::SceneObject::Create("Wheels");
    auto& many = wheels.Add<RotateMultiple>();
    ty::SceneObject& wheelA = ty::SceneObject::Create("Wheel A");
    ty::SceneObject& wheelB = ty::SceneObject::Create("Wheel B");
    many.objects = {&wheelA.GetTransform(), &wheelB.GetTransform()};
    many.degreesPerSecond = Vec3(45, 0, 0);
    ty::SceneObject& lift = ty::SceneObject::Create("Lift");
    // Inactive while it is being placed, so that the rise is counted from y = 1 and not from the
    // origin. With dy = 3 it ends at 4 and has to stay there.
    lift.SetActive(false);
    lift.GetTransform().SetPosition({2, 1, 3});
    auto& up = lift.Add<MoveUp>();
    up.dy = 3.0f;
    up.moveSpeed = 2.0f;
    lift.SetActive(true);
    ty::SceneObject& a = ty::SceneObject::Create("Swing A");
    a.GetTransform().SetPosition({-4, 1, 15});
    ty::SceneObject& b = ty::SceneObject::Create("Swing B");
    b.GetTransform().SetPosition({4, 1, 15});
    ty::SceneObject& swinger = ty::SceneObject::Create("Swinger");
    auto& swing = swinger.Add<MoveBetweenPoints>();
    swing.pointA = &a.GetTransform();
    swing.pointB = &b.GetTransform();
    swing.speed = 0.5f;

    RunSeconds(0.5);
    EXPECT_NEAR(ty::AngleBetween(spinner.GetTransform().Rotation(), ty::IdentityRotation()), 90.0f, 2.0f);
    // Half a second at 45 degrees a second. Both wheels are checked, as each object in the list
    // has to get the full turn.
    EXPECT_NEAR(ty::AngleBetween(wheelA.GetTransform().Rotation(), ty::IdentityRotation()), 22.5f, 1.0f);
    EXPECT_NEAR(ty::AngleBetween(wheelB.GetTransform().Rotation(), ty::IdentityRotation()), 22.5f, 1.0f);
    // Speed 0.5 over half a second is a quarter of the way: -4 + 8 * 0.25 = -2.
    EXPECT_NEAR(swinger.GetTransform().Position().x, -4.0f + 8.0f * 0.25f, 0.2f);
    RunSeconds(3.0);
    EXPECT_NEAR(lift.GetTransform().Position().y, 4.0f, 0.01f);
    EXPECT_NEAR(swinger.GetTransform().Position().x, -4.0f + 8.0f * 0.25f, 0.2f);  // 1.75 s: back again
    // A won level stops the swing for good.
    Game().gameOver = false;
    Game().LevelFinish(true);
    RunFrames(1);
    // The component is gone but its object stays, so the swing can't start again even if play
    // does. The frame before this lets it notice the win and be removed.
    EXPECT_EQ(swinger.Get<MoveBetweenPoints>(), nullptr);
}

// The first leg is 10 units long and walked at speed 10, so a full leg would take one second and
// the change to the next is due at 0.9.
TEST_F(RunnerLevelKit, AWaypointLoopTakesTheNextLegAtNinetyPercent) {
    BuildLevel();
    ty::SceneObject& route = ty::SceneObject::Create("Route");
    auto& points = route.Add<Waypoints>();
    std::vector<ty::SceneObject*> marks;
    for (Vec3 p : {Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(0, 0, 0)}) {
        ty::SceneObject& m = ty::SceneObject::Create("Route point");
        m.GetTransform().SetPosition(p);
        points.points.emplace_back(&m.GetTransform());
    }
    ty::SceneObject& walker = ty::SceneObject::Create("Walker");
    // Inactive until the route and the speed are set, because the first leg is taken up on
    // activation; Target() is already 0 before a frame has run.
    walker.SetActive(false);
    auto& lerp = walker.Add<LerpMultipleWaypoints>();
    lerp.waypoints = &points;
    lerp.speed = 10.0f;
    walker.SetActive(true);
    EXPECT_EQ(lerp.Target(), 0);
    RunSeconds(0.85);
    EXPECT_EQ(lerp.Target(), 0);
    // The two looks at 0.85 and 0.95 s lie on either side of the change at 0.9. A walker that went
    // all the way to the point would still be on target 0 here.
    RunSeconds(0.1);
    EXPECT_EQ(lerp.Target(), 1);
    // Cut the corner: never on the corner point itself.
    EXPECT_LT(walker.GetTransform().Position().x, 10.0f);
    // One round is about 10 + 10 + 14.1 units, under 3.5 seconds at this speed. After nearly six
    // seconds the walker has passed the last point, and a loop must not count that as arriving.
    RunSeconds(5.0);
    EXPECT_FALSE(lerp.Arrived());
}

TEST_F(RunnerLevelKit, TouchMovementReadsKeysAndSwipesOnlyDuringPlay) {
    BuildLevel();
    auto& reader = ty::SceneObject::Create("Input reader").Add<TouchMovement>();
    RunFrames(1);
    Input().KeyDown(TouchMovement::kLeftKey);
    RunFrames(1);
    // gameOver is still true before play begins, and the reader has to ignore the key that is held
    // down at this moment.
    EXPECT_EQ(reader.direction, TouchMovement::Direction::None) << "read on the menu";
    // Released before the wait, so that the key isn't still down when play begins.
    Input().KeyUp(TouchMovement::kLeftKey);
    ASSERT_TRUE(RunUntil([] { return !Game().gameOver; }, 5.0));
    struct Case {
        int key;
        TouchMovement::Direction direction;
    };
    for (Case c : {Case{TouchMovement::kLeftKey, TouchMovement::Direction::Left},
                   Case{TouchMovement::kUpKey, TouchMovement::Direction::Up},
                   Case{TouchMovement::kDownKey, TouchMovement::Direction::Down}}) {
        // Each key is down for one frame and up for one, so the direction read comes from this key
        // alone and not from the one before.
        Input().KeyDown(c.key);
        RunFrames(1);
        EXPECT_EQ(reader.direction, c.direction) << c.key;
        Input().KeyUp(c.key);
        RunFrames(1);
    }
    // The press has a frame of its own, so that the move after it is read as a swipe from this
    // point.
    Input().PressAt({270, 300});
    RunFrames(1);
    Input().MoveTo({270, 420});  // an eighth of the screen up: 1.25 tenths
    RunFrames(1);
    EXPECT_EQ(reader.direction, TouchMovement::Direction::Up);
    // The move of 120 is an eighth of the screen height, and the delta counts in tenths of the
    // screen: 120 / 960 * 10 = 1.25.
    EXPECT_NEAR(reader.delta.y, 1.25f, 1e-3f);
    Input().MoveTo({271, 420});  // too small to count
    RunFrames(1);
    // Shows that the delta is taken from the frame before and not from the press. Measured from
    // the press, the pointer would still be 120 up and this would read Up.
    EXPECT_EQ(reader.direction, TouchMovement::Direction::None);
    Input().MoveTo({-5000, 420});  // clamped
    RunFrames(1);
    // A jump of over 5000 to the left is cut to the limit and keeps its sign.
    EXPECT_FLOAT_EQ(reader.delta.x, -reader.maxDelta);
    Input().Release();
    RunFrames(1);
}

TEST_F(RunnerLevelKit, TapsAndReleasesHideToggleAndPlay) {
    BuildLevel();
    ty::SceneObject& hint = ty::SceneObject::Create("Hint");
    hint.Add<DisableOnTap>();
    ty::SceneObject& burst = ty::SceneObject::Create("Burst");
    auto& effect = burst.Add<ty::ParticleEffect>();
    // Kept from starting by itself, so that a playing effect can only come from the release of the
    // pointer.
    effect.playOnEnable = false;
    burst.Add<PlayOnMouseUp>().particles = &effect;
    ty::SceneObject& on = ty::SceneObject::Create("On picture");
    ty::SceneObject& off = ty::SceneObject::Create("Off picture");
    off.SetActive(false);
    auto& toggle = ty::SceneObject::Create("Toggle").Add<ImageToggle>();
    // One picture starts shown and the other hidden. Each is flipped from its own state, so two
    // toggles bring back the start.
    toggle.imagesToToggle = {&on, &off};
    ty::SceneObject& fading = ty::SceneObject::Create("Fading");
    auto& helper = fading.Add<AnimationEventHelper>();

    // The hint takes no taps in its first two seconds. This press comes at about 1 s and the next
    // at about 2.2 s, one on either side of that limit.
    RunSeconds(1.0);
    Input().PressAt({100, 100});
    RunFrames(1);
    EXPECT_TRUE(hint.IsActive()) << "a press before two seconds";
    // The pointer is down at this point; the effect must wait until it is let go.
    EXPECT_FALSE(effect.IsPlaying());
    Input().Release();
    RunFrames(1);
    EXPECT_TRUE(effect.IsPlaying());
    RunSeconds(1.2);
    Input().PressAt({100, 100});
    RunFrames(1);
    // The early press was ignored but didn't start the two seconds over, as only 1.2 have passed
    // since.
    EXPECT_FALSE(hint.IsActive());
    Input().Release();
    RunFrames(1);

    toggle.Toggle();
    EXPECT_FALSE(on.IsActive());
    EXPECT_TRUE(off.IsActive());
    toggle.Toggle();
    EXPECT_TRUE(on.IsActive());
    EXPECT_FALSE(off.IsActive());
    // Called directly, in place of the animation event that would call it.
    helper.DisableObject();
    EXPECT_FALSE(fading.IsActive());
}

}  // namespace
