/*
 * Checks a mixed set of helpers: curves and launch velocities, pointer movement, timed moves that
 * run as routines, settings with defaults, the single instance and the list shuffle. The plain
 * maths and shuffle tests need no engine; the others use fixtures that supply a routine host or a
 * physics world. Some helpers keep static state between calls, so the fixture or the test resets
 * the counter and the instance that its result depends on.
 */
#include "game/Template/KestroGamesUtils.h"

#include <algorithm>
#include <numeric>

#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/Template/KestroUtils.h"
#include "support/EngineTest.h"

namespace KestroGames::Utils {
namespace {

using ty::Vec3;

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    // The limit applies to the distance between the points, not to each coordinate. A result that
    // is not a number fails the comparison and is reported as a mismatch.
    if (glm::length(a - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Has no behaviour of its own; it is there because a routine needs a component to run on.
class Host : public ty::Component {};

class KestroGamesUtilsTest : public ty::testing::EngineTest {
  protected:
    // The base set-up comes first because creating an object needs the engine. The counter is
    // static and decides which side the next parabolic move bows to, so a value left by an earlier
    // test would swap the sides.
    void SetUp() override {
        EngineTest::SetUp();
        KestroGamesUtils::parabolicCounter = 0;
        host = &ty::SceneObject::Create("host").Add<Host>();
    }
    Host* host = nullptr;
};

TEST(KestroGamesUtilsMath, LayerMaskToLayerTakesTheHighestSetBit) {
    struct Case {
        uint32_t mask;
        // Bits 3 and 5 together give 5, the higher one. Bit 31 alone gives -1, the same answer as
        // an empty mask.
        int layer;
    } cases[] = {{0, -1}, {1u << 0, 0}, {(1u << 3) | (1u << 5), 5}, {1u << 30, 30}, {1u << 31, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(KestroGamesUtils::LayermaskToLayer(c.mask), c.layer) << c.mask;
}

TEST(KestroGamesUtilsMath, CurvesAtTheirKnownPoints) {
    Vec3 a(0, 0, 0), b(0, 2, 4);
    // Halfway along, the straight line is at (0, 1, 2) and the arc adds its full height of 3. At
    // the end the arc adds 0; at twice the length it adds 4 * 3 * (2 - 4) = -24, which is the drop
    // expected below.
    EXPECT_TRUE(Near(KestroGamesUtils::Parabola(a, b, 3.0f, 0.5f), Vec3(0, 1 + 3, 2)));
    EXPECT_TRUE(Near(KestroGamesUtils::Parabola(a, b, 3.0f, 1.0f), b));
    // Past the end the point keeps the end's x and z and sinks below the line.
    EXPECT_TRUE(Near(KestroGamesUtils::Parabola(a, b, 3.0f, 2.0f), Vec3(0, 2 - 24, 4)));
    // The angle is in degrees and starts at the top: 0 moves the point up by the radius, 90 moves
    // it towards +x, and z is left alone.
    EXPECT_TRUE(Near(KestroGamesUtils::Circle(90.0f, Vec3(1, 2, 3), 2.0f), Vec3(3, 2, 3)));
    EXPECT_TRUE(Near(KestroGamesUtils::Circle(0.0f, Vec3(1, 2, 3), 2.0f), Vec3(1, 4, 3)));
    EXPECT_FLOAT_EQ(KestroGamesUtils::DampedSineWave(0.0f, 2.0f, 3.0f, 0.0f), 1.0f);
    // With the last two arguments at zero there is no oscillation, so just the decay remains: e to
    // the power -1, about 0.368.
    EXPECT_NEAR(KestroGamesUtils::DampedSineWave(1.0f, 1.0f, 0.0f, 0.0f), std::exp(-1.0f), 1e-6);
    EXPECT_TRUE(
        Near(KestroGamesUtils::FutureRigidbodyPosition(2.0f, Vec3(1, 0, -1), Vec3(0, 5, 0)), Vec3(2, 5, -2)));
}

// Reads the delta inside the frame, as the camera does.
class DeltaReader : public ty::Component {
  public:
    // The starting value is one that no step below expects, so a reader that never ran cannot pass
    // for a zero delta.
    ty::Vec2 delta{-1.0f};
    std::vector<float> pair;
    void OnFrame() override {
        delta = KestroGamesUtils::GetMouseInputVector2();
        pair = KestroGamesUtils::GetMouseInput();
    }
};

TEST_F(KestroGamesUtilsTest, PointerDeltaIsZeroWheneverNothingIsHeld) {
    auto& reader = ty::SceneObject::Create("reader").Add<DeltaReader>();
    RunFrames(1);
    // The frame after the press gives the drag its starting position. The move to (130, 90) is
    // then measured against (100, 100), which gives (30, -10).
    Input().PressAt({100, 100});
    RunFrames(1);
    Input().MoveTo({130, 90});
    RunFrames(1);
    EXPECT_EQ(reader.delta, ty::Vec2(30, -10)) << "a mouse drag pans on a desktop";
    // The mouse button is still held when the touch begins, so both inputs are active. The result
    // is the touch's own motion, (15 - 10, 30 - 10).
    Input().TouchBegin(1, {10, 10});
    RunFrames(1);
    Input().TouchMove(1, {15, 30});
    RunFrames(1);
    EXPECT_EQ(reader.pair, (std::vector<float>{5, 20})) << "with a touch, the first touch's motion counts";
    Input().TouchEnd(1);
    // The pointer jumps and is released within one frame. The jump must not come out as a last
    // large delta, and the stored position goes back to zero so that the next drag does not start
    // from an old point.
    Input().MoveTo({300, 300});
    Input().Release();
    RunFrames(1);
    EXPECT_EQ(reader.delta, ty::Vec2(0, 0)) << "released right after a drag";
    EXPECT_EQ(KestroGamesUtils::lastPos, ty::Vec2(0, 0));
}

TEST_F(KestroGamesUtilsTest, BumpPulsesTheScaleAndEndsExactlyAtTheStartScale) {
    ty::Transform& t = ty::SceneObject::Create("icon").GetTransform();
    Vec3 start(2, 2, 2);
    t.SetLocalScale(start);
    float maxSeen = 0.0f;
    host->StartRoutine(KestroGamesUtils::Bump(1.5f, &t, 4.0f, 0.1f, 2, start));
    for (int i = 0; i < 5; ++i) {
        RunFrames(1);
        EXPECT_EQ(t.LocalScale(), start) << "nothing moves during the delay";
    }
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        maxSeen = std::max(maxSeen, t.LocalScale().x);
    }
    // The peak is the start scale times the maximum, 2 * 1.5 = 3. The pulse may step a little past
    // it within a frame, hence the upper limit of 3.2, but the end must match the start exactly.
    EXPECT_GE(maxSeen, 3.0f);
    EXPECT_LT(maxSeen, 3.2f);
    EXPECT_EQ(t.LocalScale(), start);
    EXPECT_EQ(GetEngine().Routines().RunningCount(), 0u);

    // No growth possible at a maximum of 1, and none at all for zero bumps.
    t.SetLocalScale(start);
    host->StartRoutine(KestroGamesUtils::Bump(1.0f, &t, 4.0f, 0.0f, 3, start));
    host->StartRoutine(KestroGamesUtils::Bump(2.0f, &t, 4.0f, 0.0f, 0, start));
    RunFrames(3);
    EXPECT_EQ(t.LocalScale(), start);
}

TEST_F(KestroGamesUtilsTest, TimedMovesPlaceAtTheStartFirstAndSnapToTheTarget) {
    ty::SceneObject& o = ty::SceneObject::Create("mover");
    Vec3 from(0, 0, 0), to(0, 0, 10);
    host->StartRoutine(KestroGamesUtils::MovefromStartToTarget(&o.GetTransform(), from, to, 1.0f));
    EXPECT_TRUE(Near(o.GetTransform().Position(), from));
    RunSeconds(0.5);
    // The mover covers 10 units a second, so the tolerance of 0.4 allows for 0.04 s of frame
    // timing.
    EXPECT_NEAR(o.GetTransform().Position().z, 5.0f, 0.4f);
    RunSeconds(0.6);
    EXPECT_EQ(o.GetTransform().Position(), to);

    // Zero time: at the target on the first step; the "noise" variant then hides the object.
    host->StartRoutine(KestroGamesUtils::MovefromStartToTargetWithNoise(&o.GetTransform(), to, from, 0.0f));
    EXPECT_EQ(o.GetTransform().Position(), from);
    EXPECT_FALSE(o.IsActive());
}

TEST_F(KestroGamesUtilsTest, ParabolicMovesBowToAlternateSidesAndZeroTimeOnlySetsTheActiveState) {
    ty::SceneObject& a = ty::SceneObject::Create("a");
    ty::SceneObject& b = ty::SceneObject::Create("b");
    Vec3 from(0, 0, 0), to(0, 0, 10);
    // The order of the two starts matters: the first move takes the +x side and the second the -x
    // side. The last argument is the active state the object is left in, so the first stays
    // visible and the second is hidden.
    host->StartRoutine(
        KestroGamesUtils::MoveParabolicToTarget(&a.GetTransform(), from, to, 1.0f, 2.0f, true));
    host->StartRoutine(
        KestroGamesUtils::MoveParabolicToTarget(&b.GetTransform(), from, to, 1.0f, 2.0f, false));
    RunSeconds(0.5);
    EXPECT_GT(a.GetTransform().Position().x, 1.5f) << "the first move bows towards +x";
    EXPECT_LT(b.GetTransform().Position().x, -1.5f) << "the second towards -x";
    EXPECT_GT(a.GetTransform().Position().y, 3.0f);
    RunSeconds(0.6);
    EXPECT_TRUE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    // Unlike the straight move, this one stops where its last step left it, so a caller that needs
    // the exact target must place the object there itself.
    EXPECT_GT(glm::length(a.GetTransform().Position() - to), 0.0f) << "not snapped to the target";

    ty::SceneObject& c = ty::SceneObject::Create("c");
    // The position is neither the start nor the target, so finding it unchanged shows that a move
    // of zero time places nothing.
    c.GetTransform().SetPosition({7, 7, 7});
    host->StartRoutine(
        KestroGamesUtils::MoveParabolicToTarget(&c.GetTransform(), from, to, 0.0f, 2.0f, false));
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(c.GetTransform().Position(), Vec3(7, 7, 7));
}

class BallisticTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::PhysicsWorld>(); }
};

TEST_F(BallisticTest, ALaunchAtTheComputedVelocityPassesThroughTheTarget) {
    // Level ground: there the aim is exact (above or below it, it is the game's approximation).
    const Vec3 start(0, 1, 0), target(0, 1, 8);
    ty::SceneObject& ball = ty::SceneObject::Create("ball");
    ball.GetTransform().SetPosition(start);
    auto& body = ball.Add<ty::RigidBody>();
    ball.Add<ty::SphereCollider>().SetRadius(0.05f);
    body.SetVelocity(KestroGamesUtils::BallisticVel(start, target, 45.0f));
    // Positions exist just once per physics step and may jump over the target, so the smallest
    // distance along the whole flight is measured.
    float closest = 1e9f;
    for (int i = 0; i < 150; ++i) {
        RunPhysicsSteps(1);
        closest = std::min(closest, glm::length(ball.GetTransform().Position() - target));
    }
    EXPECT_LT(closest, 0.15f);

    // The preview of the same launch passes the target too.
    KestroGamesUtils utils;
    std::vector<Vec3> path =
        utils.Plot(body, start, KestroGamesUtils::BallisticVel(start, target, 45.0f), 200, 1);
    float previewClosest = 1e9f;
    for (const Vec3& p : path)
        previewClosest = std::min(previewClosest, glm::length(p - target));
    EXPECT_LT(previewClosest, 0.6f);
}

TEST_F(BallisticTest, NoHorizontalDistanceOrNoReachGivesNoVelocity) {
    // A zero vector stands for no possible launch. Equality would fail for a value that is not a
    // number, so these checks also show that none comes out of the zero distance or the square
    // root.
    EXPECT_EQ(KestroGamesUtils::BallisticVel(Vec3(1, 0, 1), Vec3(1, 5, 1), 45.0f), Vec3(0.0f));
    EXPECT_EQ(KestroGamesUtils::BallisticVel(Vec3(0, 0, 0), Vec3(0, 0, 0), 30.0f), Vec3(0.0f));
    // Far below a shallow launch: the square root has no answer.
    EXPECT_EQ(KestroGamesUtils::BallisticVel(Vec3(0, 0, 0), Vec3(0, -50, 1), 10.0f), Vec3(0.0f));
}

TEST_F(KestroGamesUtilsTest, PrefsStoreTheirFirstDefault) {
    EXPECT_EQ(KestroGamesUtils::GetIntPref("lives", 3), 3);
    // The first read stored its default of 3, so the 9 given here is ignored. Changing a default
    // in the game therefore has no effect where a value is already stored.
    EXPECT_EQ(KestroGamesUtils::GetIntPref("lives", 9), 3);
    EXPECT_FLOAT_EQ(KestroGamesUtils::GetFloatPref("volume", 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(KestroGamesUtils::GetFloatPref("volume", 0.9f), 0.5f);
    EXPECT_EQ(ty::Settings().GetInt("lives"), 3);
}

TEST_F(KestroGamesUtilsTest, OnlyTheFirstInstanceSurvivesAndIsKeptAcrossScenes) {
    // The static instance is cleared so that the first object here can claim it, and again at the
    // end because that object outlives its scene.
    KestroGamesUtils::Instance = nullptr;
    ty::SceneObject& first = ty::SceneObject::Create("utils");
    first.Add<KestroGamesUtils>();
    ty::SceneObject& second = ty::SceneObject::Create("utils again");
    second.Add<KestroGamesUtils>();
    EXPECT_EQ(KestroGamesUtils::Instance.Get(), first.Get<KestroGamesUtils>());
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(first.SceneId(), ty::ObjectRegistry::kPersistentScene);
    RunFrames(1);
    KestroGamesUtils::Instance = nullptr;
}

TEST(KestroUtilsTest, ShuffleKeepsTheItemsAndLeavesShortListsAlone) {
    std::vector<int> empty, one{42};
    KestroUtils::Shuffle(empty);
    KestroUtils::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{42});

    std::array<int, 10> items{};
    std::iota(items.begin(), items.end(), 0);
    int firstPositionCounts[10] = {};
    bool changed = false;
    for (int round = 0; round < 2000; ++round) {
        std::array<int, 10> copy = items;
        KestroUtils::Shuffle(copy);
        changed |= copy != items;
        std::array<int, 10> sorted = copy;
        std::sort(sorted.begin(), sorted.end());
        // Equal sorted lists mean that no item was lost or doubled. It stops at the first bad
        // round, since the counts would mean nothing after that.
        ASSERT_EQ(sorted, items);
        firstPositionCounts[copy[0]]++;
    }
    EXPECT_TRUE(changed);
    // An even shuffle puts each item first about 200 times in 2000 rounds, with a spread of about
    // 13. The limit of 120 is six spreads lower, so chance alone practically never fails it.
    for (int count : firstPositionCounts)
        EXPECT_GT(count, 120) << "every item leads about a tenth of the time";
}

}  // namespace
}  // namespace KestroGames::Utils
