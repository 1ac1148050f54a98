// What callbacks may change while a contact pass runs, who hears a pass, and what the pass holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ContactHooks.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

using ContactPassTest = PhysicsTest;

// Writes what it hears, in order, into a list shared by every component of a test.
struct Journal {
    std::vector<std::string> lines;
    std::vector<ContactPoint> pointsSeenUnderA;
};

void Copy(const Contact& c, std::vector<ContactPoint>& out) {
    for (const ContactPoint& p : c.points)
        out.push_back(p);
}

// On its first stay it switches another collider off, reading its own contact before and after.
class SwitchOffOnStay : public Component {
  public:
    Journal* journal = nullptr;
    Collider* target = nullptr;
    void OnContactStay(const Contact& c) override {
        if (!target)
            return;
        journal->lines.push_back("switching off");
        Copy(c, journal->pointsSeenUnderA);
        target->SetEnabled(false);
        target = nullptr;
        Copy(c, journal->pointsSeenUnderA);
        journal->lines.push_back("switched off");
    }
};

// The next component on the same object: it must see the same pair as the one before it.
class ReadPoints : public Component {
  public:
    Journal* journal = nullptr;
    void OnContactStay(const Contact& c) override { Copy(c, journal->pointsSeenUnderA); }
};

class HearEnd : public Component {
  public:
    Journal* journal = nullptr;
    std::vector<ContactPoint> points;
    void OnContactEnd(const Contact& c) override {
        journal->lines.push_back("end of " + GetObject().Name() + " with " + c.otherObject->Name());
        Copy(c, points);
    }
};

TEST_F(ContactPassTest, ACallbackSwitchingAColliderOffChangesNoContactUnderItAndItsEndsComeAfter) {
    Ground();  // first, so the ground is the side the points are stored for and the boxes read them turned
    SceneObject& a = DynamicBox("a", Vec3(-3, 0.5f, 0));
    SceneObject& b = DynamicBox("b", Vec3(3, 0.5f, 0));
    Journal journal;
    RunSeconds(0.5);
    auto& switcher = a.Add<SwitchOffOnStay>();
    switcher.journal = &journal;
    switcher.target = b.Get<BoxCollider>();
    a.Add<ReadPoints>().journal = &journal;
    auto& bEnd = b.Add<HearEnd>();
    bEnd.journal = &journal;
    RunPhysicsSteps(1);

    // Every point the two components of a read lies under a, with a's normal (up), before and after.
    ASSERT_FALSE(journal.pointsSeenUnderA.empty());
    for (const ContactPoint& p : journal.pointsSeenUnderA) {
        EXPECT_NEAR(p.point.x, -3.0f, 0.6f);
        EXPECT_GT(p.normal.y, 0.99f);
    }
    // b's end comes once a's callback is over, and carries b's own points.
    const std::vector<std::string> order = {"switching off", "switched off", "end of b with ground"};
    EXPECT_EQ(journal.lines, order);
    ASSERT_FALSE(bEnd.points.empty());
    for (const ContactPoint& p : bEnd.points) {
        EXPECT_NEAR(p.point.x, 3.0f, 0.6f);
        EXPECT_GT(p.normal.y, 0.99f);
    }
    // And it has left once the pass is over.
    EXPECT_FALSE(b.Get<BoxCollider>()->InSimulation());
    RunPhysicsSteps(3);
    EXPECT_EQ(journal.lines.size(), order.size());
}

// Switches its own object off (or back on) inside a begin, then reads the body it belongs to.
class LeaveOnBegin : public Component {
  public:
    enum class How { DisableCollider, DeactivateObject, DisableAndEnableAgain };
    How how = How::DisableCollider;
    bool bodyKnownAfter = false;
    int begins = 0;
    void OnContactBegin(const Contact& c) override {
        if (begins++ > 0)
            return;
        Collider* self = c.thisCollider;
        switch (how) {
            case How::DisableCollider:
                self->SetEnabled(false);
                break;
            case How::DeactivateObject:
                GetObject().SetActive(false);
                break;
            case How::DisableAndEnableAgain:
                self->SetEnabled(false);
                self->SetEnabled(true);
                break;
        }
        // The world stands still during the pass: the collider still belongs to its body.
        bodyKnownAfter = self->AttachedBody() != nullptr;
    }
};

TEST_F(ContactPassTest, LeavingInsideACallbackWaitsForTheEndOfThePass) {
    struct Case {
        const char* name;
        LeaveOnBegin::How how;
        bool inSimulationAfter;
    };
    const Case cases[] = {
        {"collider disabled", LeaveOnBegin::How::DisableCollider, false},
        {"object deactivated", LeaveOnBegin::How::DeactivateObject, false},
        {"disabled and enabled again", LeaveOnBegin::How::DisableAndEnableAgain, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SceneObject& ground = Ground();
        auto& groundLog = ground.Add<ContactLog>();
        SceneObject& box = DynamicBox("box", Vec3(0, 0.5f, 0));
        auto& leave = box.Add<LeaveOnBegin>();
        leave.how = c.how;
        RunPhysicsSteps(1);
        EXPECT_TRUE(leave.bodyKnownAfter);
        // The ground heard the begin and the end in the same pass, the end once.
        EXPECT_EQ(groundLog.Count("begin", "box"), 1);
        EXPECT_EQ(groundLog.Count("end", "box"), 1);
        EXPECT_EQ(box.Get<BoxCollider>()->InSimulation(), c.inSimulationAfter);
        RunPhysicsSteps(3);
        EXPECT_EQ(groundLog.Count("end", "box"), 1);
        // A collider that came back meets the ground again.
        EXPECT_EQ(groundLog.Count("begin", "box"), c.inSimulationAfter ? 2 : 1);
    }
}

// Marks an object for destruction in the physics step it is told to.
class DestroyAtStep : public Component {
  public:
    SceneObject* target = nullptr;
    uint64_t step = 0;
    void OnPhysicsStep() override {
        if (target && Time::PhysicsStepIndex() == step) {
            Destroy(*target);
            target = nullptr;
        }
    }
};

// Writes each solid call with its step into a list that outlives the object.
class StepJournal : public Component {
  public:
    struct Line {
        std::string what;
        uint64_t step;
    };
    std::vector<Line>* lines = nullptr;
    void OnContactBegin(const Contact&) override { lines->push_back({"begin", Time::PhysicsStepIndex()}); }
    void OnContactStay(const Contact&) override { lines->push_back({"stay", Time::PhysicsStepIndex()}); }
    void OnContactEnd(const Contact&) override { lines->push_back({"end", Time::PhysicsStepIndex()}); }
};

TEST_F(ContactPassTest, AnObjectWaitingToBeDestroyedHearsNoMoreBeginsOrStays) {
    struct Case {
        const char* name;
        bool destroyParent;
    };
    for (const Case c : {Case{"the object itself", false}, Case{"its parent", true}}) {
        SCOPED_TRACE(c.name);
        Restart();
        SceneObject& ground = Ground();
        SceneObject& parent = SceneObject::Create("parent");
        SceneObject& box = DynamicBox("box", Vec3(0, 0.5f, 0));
        box.GetTransform().SetParent(&parent.GetTransform());
        std::vector<StepJournal::Line> lines;
        box.Add<StepJournal>().lines = &lines;
        RunSeconds(0.3);
        ASSERT_FALSE(lines.empty());
        auto& destroyer = ground.Add<DestroyAtStep>();
        destroyer.target = c.destroyParent ? &parent : &box;
        // One frame holds several steps, so steps run while the destroy waits for the end of the frame.
        destroyer.step = Time::PhysicsStepIndex() + 1;
        const uint64_t marked = destroyer.step;
        RunFrames(1, 0.1f);
        int ends = 0;
        for (const auto& line : lines) {
            if (line.what == "end") {
                ++ends;
            } else {
                EXPECT_LT(line.step, marked) << line.what;
            }
        }
        // Its end still comes as it goes.
        EXPECT_EQ(ends, 1);
    }
}

class BeginsAndEndsOnly : public Component {
  public:
    int begins = 0, ends = 0;
    void OnContactBegin(const Contact&) override { ++begins; }
    void OnContactEnd(const Contact&) override { ++ends; }
};
class StaysOnly : public Component {
  public:
    void OnContactStay(const Contact&) override {}
};
class StaysOnlyToo : public StaysOnly {};
class TriggerEndsOnly : public Component {
  public:
    void OnTriggerEnd(Collider&) override {}
};

TEST(ContactHooks, ATypeListensToWhatItOrABaseBelowComponentOverrides) {
    EXPECT_EQ(ContactHooksOf<Component>(), 0);
    EXPECT_EQ(ContactHooksOf<BoxCollider>(), 0);
    EXPECT_EQ(ContactHooksOf<BeginsAndEndsOnly>(), kHookContactBegin | kHookContactEnd);
    EXPECT_EQ(ContactHooksOf<StaysOnly>(), kHookContactStay);
    EXPECT_EQ(ContactHooksOf<StaysOnlyToo>(), kHookContactStay);
    EXPECT_EQ(ContactHooksOf<TriggerEndsOnly>(), kHookTriggerEnd);
    EXPECT_EQ(ContactHooksOf<ContactLog>(), 0x3F);
}

TEST_F(ContactPassTest, StaysNobodyListensToAreSkippedWithoutLosingThePair) {
    Ground();
    SceneObject& box = DynamicBox("box", Vec3(0, 0.5f, 0));
    auto& quiet = box.Add<BeginsAndEndsOnly>();
    RunSeconds(0.5);
    EXPECT_EQ(quiet.begins, 1);
    EXPECT_EQ(world_->TouchingPairCount(), 1u);

    // A listener that comes later hears the very next stay.
    auto& log = box.Add<ContactLog>();
    RunPhysicsSteps(2);
    EXPECT_EQ(log.Count("stay"), 2);

    box.Get<RigidBody>()->SetUseGravity(false);
    box.GetTransform().SetPosition(Vec3(0, 3, 0));
    RunPhysicsSteps(3);
    EXPECT_EQ(quiet.begins, 1);
    EXPECT_EQ(quiet.ends, 1);
}

TEST_F(ContactPassTest, ACloneListensLikeItsTemplate) {
    Ground();
    SceneObject& original = SceneObject::CreateTemplate("box template");
    original.Add<BoxCollider>();
    original.Add<RigidBody>();
    original.Add<ContactLog>();
    SceneObject& copy = Clone(original, nullptr);
    copy.GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    RunSeconds(0.3);
    auto* log = copy.Get<ContactLog>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->Count("begin", "ground"), 1);
    EXPECT_GT(log->Count("stay", "ground"), 0);
}

class SmallContactTableTest : public PhysicsTest {
  protected:
    void AddSystems(Engine& engine) override {
        PhysicsCapacity small;
        small.manifolds = 2;  // the contact table holds as many pairs as there are manifolds
        world_ = &engine.AddSystem<PhysicsWorld>(small);
    }
};

TEST_F(SmallContactTableTest, PairsPastTheCapacityAreLeftOutAndTheLogSaysSoOnce) {
    Ground();
    for (int i = 0; i < 4; ++i)
        DynamicBox("box " + std::to_string(i), Vec3(float(i) * 3 - 4.5f, 0.5f, 0));
    RunSeconds(0.5);
    EXPECT_EQ(world_->TouchingPairCount(), 2u);
    EXPECT_EQ(log_->Count("contact table is full (2 pairs"), 1);
}

}  // namespace
}  // namespace ty::testing
