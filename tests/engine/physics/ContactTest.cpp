#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, DroppedBoxBeginsOnceStaysEveryRestingStepAndEndsOnceWhenLifted) {
    SceneObject& ground = Ground();
    SceneObject& box = DynamicBox("box", Vec3(0, 1.5f, 0));
    auto& boxLog = box.Add<ContactLog>();
    auto& groundLog = ground.Add<ContactLog>();
    RunSeconds(2.0);
    ASSERT_EQ(boxLog.Count("begin"), 1);
    EXPECT_EQ(groundLog.Count("begin", "box"), 1);
    EXPECT_EQ(boxLog.Count("end"), 0);

    // Resting: exactly one stay per physics step, on both sides.
    int staysBefore = boxLog.Count("stay");
    int groundStaysBefore = groundLog.Count("stay");
    RunPhysicsSteps(25);
    EXPECT_EQ(boxLog.Count("stay") - staysBefore, 25);
    EXPECT_EQ(groundLog.Count("stay") - groundStaysBefore, 25);

    // The box's normal points from the ground towards the box: up; the ground's points down.
    ASSERT_TRUE(boxLog.Last("stay"));
    EXPECT_GT(boxLog.Last("stay")->points, 0);
    EXPECT_GT(boxLog.Last("stay")->normal.y, 0.99f);
    EXPECT_LT(groundLog.Last("stay")->normal.y, -0.99f);

    auto& body = *box.Get<RigidBody>();
    body.SetUseGravity(false);
    box.GetTransform().SetPosition(Vec3(0, 3, 0));
    RunPhysicsSteps(5);
    EXPECT_EQ(boxLog.Count("begin"), 1);
    EXPECT_EQ(boxLog.Count("end"), 1);
    EXPECT_EQ(groundLog.Count("end", "box"), 1);
    int stays = boxLog.Count("stay");
    RunPhysicsSteps(5);
    EXPECT_EQ(boxLog.Count("stay"), stays);
    EXPECT_EQ(boxLog.Count("end"), 1);
}

// Keeps every point of the last stay, exactly as reported.
class StayPoints : public Component {
  public:
    void OnContactStay(const Contact& c) override {
        points.assign(c.points.begin(), c.points.end());
        ++stays;
    }
    std::vector<ContactPoint> points;
    int stays = 0;
};

// A resting pile's pairs sleep through most steps, and Bullet does not refresh a manifold whose two objects
// sleep: the stays then carry the points read when they last changed. They must be exactly the points
// Bullet holds — while asleep, and again once the body is woken and moved.
TEST_F(ContactTest, StaysCarryThePointsBulletHoldsWhileAsleepAndOnceWokenAgain) {
    Ground();
    SceneObject& box = DynamicBox("box", Vec3(0, 0.6f, 0));
    auto& stays = box.Add<StayPoints>();
    auto& body = *box.Get<RigidBody>();
    const auto bulletPoints = [&] {
        std::vector<ContactPoint> out;
        btDispatcher& dispatcher = *world_->BulletWorld().getDispatcher();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            for (int i = 0; i < manifold.getNumContacts(); ++i) {
                const btManifoldPoint& pt = manifold.getContactPoint(i);
                if (pt.getDistance() <= ContactTracker::kTouchDistance)
                    out.push_back({FromBullet((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                   Vec3(0.0f), pt.getDistance()});
            }
        }
        return out;
    };
    const auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<ContactPoint> held = bulletPoints();
        ASSERT_EQ(stays.points.size(), held.size());
        ASSERT_FALSE(held.empty());
        for (size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(stays.points[i].point, held[i].point) << i;
            EXPECT_EQ(stays.points[i].separation, held[i].separation) << i;
            EXPECT_GT(stays.points[i].normal.y, 0.99f) << i;
        }
    };
    RunSeconds(4.0);
    ASSERT_TRUE(body.IsSleeping());
    const int staysAsleep = stays.stays;
    RunPhysicsSteps(10);
    EXPECT_EQ(stays.stays, staysAsleep + 10) << "one stay a step, asleep or not";
    expectSame("asleep");
    const std::vector<ContactPoint> asleep = stays.points;

    body.Push(Vec3(3.0f, 0.0f, 0.0f), ForceKind::VelocityChange);
    RunPhysicsSteps(5);
    ASSERT_FALSE(body.IsSleeping());
    expectSame("woken and sliding");
    EXPECT_NE(stays.points[0].point, asleep[0].point) << "the slide was not read";
}

// Boxes that land in the opposite order of their ids leave Bullet's manifolds out of key order; while they
// rest the tracker keeps one order for them, and a box landing later or lifted off must change it without a
// resting pair being ended or begun again.
TEST_F(ContactTest, RestingPairsKeepOneStayPerStepWhileOthersBeginAndEndAroundThem) {
    SceneObject& ground = Ground();
    auto& groundLog = ground.Add<ContactLog>();
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 4; ++i) {
        SceneObject& box =
            DynamicBox("box" + std::to_string(i), Vec3(float(i) * 2.0f, 1.0f + float(3 - i), 0));
        logs.push_back(&box.Add<ContactLog>());
    }
    RunSeconds(3.0);
    for (ContactLog* log : logs)
        ASSERT_EQ(log->Count("begin"), 1);

    SceneObject& late = DynamicBox("late", Vec3(-3.0f, 4.0f, 0));
    auto& lateLog = late.Add<ContactLog>();
    std::vector<int> staysBefore;
    for (ContactLog* log : logs)
        staysBefore.push_back(log->Count("stay"));
    RunPhysicsSteps(100);
    EXPECT_EQ(lateLog.Count("begin"), 1);
    EXPECT_EQ(groundLog.Count("begin", "late"), 1);

    late.Get<RigidBody>()->SetUseGravity(false);
    late.GetTransform().SetPosition(Vec3(-3.0f, 5.0f, 0));
    RunPhysicsSteps(10);
    EXPECT_EQ(lateLog.Count("end"), 1);
    for (size_t i = 0; i < logs.size(); ++i) {
        EXPECT_EQ(logs[i]->Count("begin"), 1) << "box" << i;
        EXPECT_EQ(logs[i]->Count("end"), 0) << "box" << i;
        EXPECT_EQ(logs[i]->Count("stay") - staysBefore[i], 110) << "box" << i;
        EXPECT_EQ(groundLog.Count("begin", "box" + std::to_string(i)), 1) << "box" << i;
    }
}

// A ground put on a layer its box does not meet wakes neither, but Bullet drops their manifold at once and
// moves its last manifold into the gap. Each such pair must end in that step, and every other sleeping
// pair, wherever its manifold sits by then, keeps exactly one stay a step and no new begin or end. The
// grounds go from the middle, the front and the back of the list.
TEST_F(ContactTest, GroundsTakenFromUnderSleepingBoxesEndTheirPairsAndTheOthersRestOn) {
    constexpr int kBoxes = 5;
    Layers::Define(9, "Apart");
    Layers::SetCollide("Default", "Apart", false);
    std::vector<SceneObject*> grounds;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < kBoxes; ++i) {
        grounds.push_back(
            &StaticBox("ground" + std::to_string(i), Vec3(float(i) * 3.0f, -0.5f, 0), Vec3(2, 1, 2)));
        logs.push_back(
            &DynamicBox("box" + std::to_string(i), Vec3(float(i) * 3.0f, 0.8f, 0)).Add<ContactLog>());
    }
    RunSeconds(3.0);
    for (int i = 0; i < kBoxes; ++i)
        ASSERT_TRUE(logs[size_t(i)]->GetObject().Get<RigidBody>()->IsSleeping()) << "box" << i;

    const std::vector<int> takenAtStep = {5, -1, 0, -1, 10};  // per ground: the step it leaves, or never
    for (int step = 0; step < 15; ++step) {
        std::vector<int> stays(kBoxes);
        for (int i = 0; i < kBoxes; ++i) {
            if (takenAtStep[size_t(i)] == step)
                grounds[size_t(i)]->SetLayer(Layers::Index("Apart"));
            stays[size_t(i)] = logs[size_t(i)]->Count("stay");
        }
        RunPhysicsSteps(1);
        for (int i = 0; i < kBoxes; ++i) {
            SCOPED_TRACE("box" + std::to_string(i) + " at step " + std::to_string(step));
            const ContactLog& log = *logs[size_t(i)];
            const bool taken = takenAtStep[size_t(i)] >= 0 && takenAtStep[size_t(i)] <= step;
            ASSERT_EQ(log.Count("begin"), 1);
            ASSERT_EQ(log.Count("end"), taken ? 1 : 0);
            // A stay in every step the pair still touches, none in the step it ends or after.
            ASSERT_EQ(log.Count("stay") - stays[size_t(i)], taken ? 0 : 1);
            ASSERT_EQ(log.Last("stay")->other, "ground" + std::to_string(i));
            ASSERT_EQ(world_->Touching(*grounds[size_t(i)]->Get<BoxCollider>(),
                                       *log.GetObject().Get<BoxCollider>()),
                      !taken);
            ASSERT_TRUE(log.GetObject().Get<RigidBody>()->IsSleeping());
        }
    }
}

TEST_F(ContactTest, TriggerReportsAStayEveryStepWhileABodySitsInside) {
    Ground();
    SceneObject& zone = StaticBox("zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
    zone.Get<BoxCollider>()->SetTrigger(true);
    auto& zoneLog = zone.Add<ContactLog>();
    SceneObject& box = DynamicBox("box", Vec3(0, 0.5f, 0));
    auto& boxLog = box.Add<ContactLog>();
    RunSeconds(1.0);
    ASSERT_EQ(zoneLog.Count("trigger begin", "box"), 1);
    EXPECT_EQ(boxLog.Count("trigger begin", "zone"), 1);
    int before = zoneLog.Count("trigger stay");
    RunPhysicsSteps(100);  // the box falls asleep on the ground inside the zone meanwhile
    EXPECT_TRUE(box.Get<RigidBody>()->IsSleeping());
    EXPECT_EQ(zoneLog.Count("trigger stay") - before, 100);
    // A trigger never pushes, and never makes a solid contact.
    EXPECT_EQ(zoneLog.Count("begin"), 0);

    box.GetTransform().SetPosition(Vec3(10, 0.5f, 0));
    RunPhysicsSteps(3);
    EXPECT_EQ(zoneLog.Count("trigger end", "box"), 1);
    EXPECT_EQ(boxLog.Count("trigger end", "zone"), 1);
}

TEST_F(ContactTest, BodiesPassThroughTriggers) {
    SceneObject& zone = StaticBox("zone", Vec3(0, 0, 0), Vec3(4, 1, 4));
    zone.Get<BoxCollider>()->SetTrigger(true);
    SceneObject& ball = DynamicSphere("ball", Vec3(0, 3, 0));
    RunSeconds(1.5);
    EXPECT_LT(ball.GetTransform().Position().y, -2.0f);
}

TEST_F(ContactTest, LayerMatrixStopsAPairFromTouchingAndFromBeingReported) {
    Layers::Define(8, "Coin");
    Layers::Define(9, "Ghost");
    Layers::SetCollide("Coin", "Ghost", false);
    SceneObject& ground = Ground();
    ground.SetLayer(Layers::Index("Ghost"));
    SceneObject& coin = DynamicBox("coin", Vec3(0, 1, 0), Vec3(0.3f, 0.05f, 0.3f));
    coin.SetLayer(Layers::Index("Coin"));
    auto& log = coin.Add<ContactLog>();
    RunSeconds(1.0);
    EXPECT_LT(coin.GetTransform().Position().y, -1.0f);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ContactTest, ChangingALayerAtRunTimeRefiltersAtOnce) {
    Layers::Define(9, "Ghost");
    SceneObject& ground = Ground();
    SceneObject& box = DynamicBox("box", Vec3(0, 0.5f, 0));
    auto& log = box.Add<ContactLog>();
    RunSeconds(0.5);
    ASSERT_EQ(log.Count("begin"), 1);
    Layers::SetCollide("Default", "Ghost", false);
    ground.SetLayer(Layers::Index("Ghost"));
    RunPhysicsSteps(1);
    EXPECT_EQ(log.Count("end"), 1);
    RunSeconds(1.0);
    EXPECT_LT(box.GetTransform().Position().y, -1.0f);

    // The matrix itself changing re-filters too.
    SceneObject& floor = StaticBox("floor", Vec3(0, -20, 0), Vec3(20, 1, 20));
    floor.SetLayer(Layers::Index("Ghost"));
    box.Get<RigidBody>()->SetVelocity(Vec3(0));
    box.GetTransform().SetPosition(Vec3(0, -19, 0));
    RunPhysicsSteps(10);
    EXPECT_EQ(log.Count("begin", "floor"), 0);
    Layers::SetCollide("Default", "Ghost", true);
    box.GetTransform().SetPosition(Vec3(0, -19, 0));
    RunSeconds(0.5);
    EXPECT_EQ(log.Count("begin", "floor"), 1);
    EXPECT_NEAR(box.GetTransform().Position().y, -19.0f, 0.05f);
}

TEST_F(ContactTest, KinematicBodyMovedIntoAStaticBoxIsReportedWithoutResponse) {
    SceneObject& wall = StaticBox("wall", Vec3(0, 0, 3), Vec3(2, 2, 0.5f));
    auto& wallLog = wall.Add<ContactLog>();
    SceneObject& mover = SceneObject::Create("mover");
    mover.Add<BoxCollider>();
    auto& body = mover.Add<RigidBody>();
    body.SetKinematic(true);
    auto& moverLog = mover.Add<ContactLog>();
    RunPhysicsSteps(2);
    EXPECT_TRUE(moverLog.entries.empty());
    for (int i = 0; i < 40; ++i) {
        body.MoveKinematic(Vec3(0, 0, 0.1f * float(i)), IdentityRotation());
        RunPhysicsSteps(1);
    }
    EXPECT_EQ(moverLog.Count("begin", "wall"), 1);
    EXPECT_EQ(wallLog.Count("begin", "mover"), 1);
    EXPECT_GT(moverLog.Count("stay", "wall"), 0);
    // No response: the kinematic body went where it was told, the wall stayed.
    EXPECT_NEAR(mover.GetTransform().Position().z, 3.9f, 1e-4f);
    EXPECT_NEAR(wall.GetTransform().Position().z, 3.0f, 1e-6f);
    // Moved straight through and out: the contact ends.
    for (int i = 0; i < 20; ++i) {
        body.MoveKinematic(Vec3(0, 0, 4.0f + 0.1f * float(i)), IdentityRotation());
        RunPhysicsSteps(1);
    }
    EXPECT_EQ(moverLog.Count("end", "wall"), 1);
}

TEST_F(ContactTest, KinematicBodiesMovedThroughTheirTransformMeetEachOther) {
    SceneObject& a = SceneObject::Create("a");
    a.Add<SphereCollider>();
    a.Add<RigidBody>().SetKinematic(true);
    auto& log = a.Add<ContactLog>();
    SceneObject& b = SceneObject::Create("b");
    b.GetTransform().SetPosition(Vec3(5, 0, 0));
    b.Add<SphereCollider>();
    b.Add<RigidBody>().SetKinematic(true);
    RunPhysicsSteps(2);
    EXPECT_EQ(log.Count("begin"), 0);
    b.GetTransform().SetPosition(Vec3(0.8f, 0, 0));
    RunPhysicsSteps(2);
    EXPECT_EQ(log.Count("begin", "b"), 1);
}

TEST_F(ContactTest, StaticCollidersNeverReportEachOther) {
    SceneObject& a = StaticBox("a", Vec3(0), Vec3(1));
    auto& log = a.Add<ContactLog>();
    StaticBox("b", Vec3(0.5f, 0, 0), Vec3(1));
    RunPhysicsSteps(5);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ContactTest, ChildColliderContactReachesItsOwnObjectAndItsBodysObject) {
    Ground();
    SceneObject& root = SceneObject::Create("root");
    root.GetTransform().SetPosition(Vec3(0, 2, 0));
    auto& body = root.Add<RigidBody>();
    auto& rootLog = root.Add<ContactLog>();
    SceneObject& foot = SceneObject::Create("foot", &root.GetTransform());
    foot.GetTransform().SetLocalPosition(Vec3(0, -1, 0));
    foot.Add<SphereCollider>().SetRadius(0.25f);
    auto& footLog = foot.Add<ContactLog>();
    RunSeconds(2.0);
    EXPECT_EQ(foot.Get<SphereCollider>()->AttachedBody(), &body);
    EXPECT_EQ(footLog.Count("begin", "ground"), 1);
    EXPECT_EQ(rootLog.Count("begin", "ground"), 1);
    // The body carries its child: the foot rests on the ground, the root one metre above it.
    EXPECT_NEAR(foot.GetTransform().Position().y, 0.25f, 0.03f);
    EXPECT_NEAR(root.GetTransform().Position().y, 1.25f, 0.03f);
}

class DestroyOther : public Component {
  public:
    void OnContactBegin(const Contact& c) override {
        ++calls;
        Destroy(*c.otherObject);
        c.otherCollider->GetObject().SetLayer(3);  // and re-layer it on the way out
    }
    int calls = 0;
};

TEST_F(ContactTest, HandlerThatDestroysTheOtherObjectDuringAContact) {
    SceneObject& ground = Ground();
    auto& killer = ground.Add<DestroyOther>();
    Ref<SceneObject> box = &DynamicBox("box", Vec3(0, 0.6f, 0));
    auto& boxLog = box->Add<ContactLog>();
    DynamicBox("other", Vec3(3, 0.6f, 0));
    RunSeconds(1.0);
    EXPECT_FALSE(box);
    EXPECT_EQ(killer.calls, 2);
    (void)boxLog;
    EXPECT_EQ(world_->TouchingPairCount(), 0u);
    RunSeconds(0.5);
}

TEST_F(ContactTest, DisablingOrDeactivatingATouchingColliderEndsItsContactAtOnce) {
    struct Case {
        const char* name;
        void (*leave)(SceneObject& box);
    };
    const Case cases[] = {
        {"collider disabled", [](SceneObject& box) { box.Get<BoxCollider>()->SetEnabled(false); }},
        {"object deactivated", [](SceneObject& box) { box.SetActive(false); }},
        {"object destroyed", [](SceneObject& box) { Destroy(box); }},
    };
    // Just landed, the pair is read afresh every step; asleep, it rests untouched between steps.
    for (const double settle : {0.5, 4.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (settle > 1.0 ? ", asleep" : ", just landed"));
            Restart();
            SceneObject& ground = Ground();
            auto& groundLog = ground.Add<ContactLog>();
            SceneObject& box = DynamicBox("box", Vec3(0, 0.5f, 0));
            auto& boxLog = box.Add<ContactLog>();
            RunSeconds(settle);
            ASSERT_EQ(boxLog.Count("begin"), 1);
            ASSERT_EQ(box.Get<RigidBody>()->IsSleeping(), settle > 1.0);
            EXPECT_TRUE(world_->Touching(*ground.Get<BoxCollider>(), *box.Get<BoxCollider>()));
            EXPECT_EQ(world_->TouchingPairCount(), 1u);
            c.leave(box);
            if (std::string(c.name) != "object destroyed") {
                EXPECT_EQ(boxLog.Count("end"), 1);
            }
            RunFrames(1);
            EXPECT_EQ(groundLog.Count("end", "box"), 1);
            EXPECT_EQ(world_->TouchingPairCount(), 0u);
            const int groundStays = groundLog.Count("stay");
            RunPhysicsSteps(3);
            EXPECT_EQ(groundLog.Count("end", "box"), 1);
            EXPECT_EQ(groundLog.Count("stay"), groundStays) << "an ended pair goes on staying";
            if (std::string(c.name) != "object destroyed") {
                EXPECT_EQ(boxLog.Count("begin"), 1) << "it begins again";
            }
        }
    }
}

TEST_F(ContactTest, DestroyedColliderGetsItsEndBeforeItGoes) {
    Ground();
    SceneObject& box = DynamicBox("box", Vec3(0, 0.5f, 0));
    auto& boxLog = box.Add<ContactLog>();
    RunSeconds(0.5);
    ASSERT_EQ(boxLog.Count("begin"), 1);
    struct Watch : Component {
        ContactLog* log = nullptr;
        int* endsAtDestroy = nullptr;
        void OnDestroyed() override { *endsAtDestroy = log->Count("end"); }
    };
    int ends = -1;
    auto& watch = box.Add<Watch>();
    watch.log = &boxLog;
    watch.endsAtDestroy = &ends;
    Destroy(box);
    RunFrames(1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace ty::testing
