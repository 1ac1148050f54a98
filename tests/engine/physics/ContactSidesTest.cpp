// Both sides of a stay: each hears the pair from its own side, and an object's listeners are the
// components that listen, in their order, for as long as they are there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

using ContactSidesTest = PhysicsTest;

// Keeps the last stay it heard with `partner`, field by field (the report itself lives only for the call).
class LastStay : public Component {
  public:
    void OnContactStay(const Contact& c) override {
        // In the box-on-box cases the lower box also rests on the ground, and a stay from that
        // pair would overwrite the fields kept for the partner.
        if (c.otherObject != partner)
            return;
        ++stays;
        thisCollider = c.thisCollider;
        otherCollider = c.otherCollider;
        otherBody = c.otherBody;
        otherObject = c.otherObject;
        relativeVelocity = c.relativeVelocity;
        points.assign(c.points.begin(), c.points.end());
    }
    SceneObject* partner = nullptr;
    int stays = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    RigidBody* otherBody = nullptr;
    SceneObject* otherObject = nullptr;
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> points;
};

// Compares the two copies against the objects and against each other. The ASSERTs return from this
// helper only, so after a failure the caller still goes on to its clean-up.
void ExpectSidesMirror(const LastStay& lower, const LastStay& upper, SceneObject& lowerObject,
                       SceneObject& upperObject) {
    ASSERT_GT(lower.stays, 0);
    // The counts can be compared because both listeners are added before the first physics step.
    ASSERT_EQ(lower.stays, upper.stays) << "both sides hear every stay";
    Collider* lowerCollider = lowerObject.Get<Collider>();
    Collider* upperCollider = upperObject.Get<Collider>();
    EXPECT_EQ(lower.thisCollider, lowerCollider);
    EXPECT_EQ(lower.otherCollider, upperCollider);
    EXPECT_EQ(lower.otherBody, upperObject.Get<RigidBody>());
    EXPECT_EQ(lower.otherObject, &upperObject);
    EXPECT_EQ(upper.thisCollider, upperCollider);
    EXPECT_EQ(upper.otherCollider, lowerCollider);
    EXPECT_EQ(upper.otherBody, lowerObject.Get<RigidBody>());
    EXPECT_EQ(upper.otherObject, &lowerObject);
    // Exact, not near: one side must be the other's negation. A resting pair passes too, as 0
    // equals -0.
    EXPECT_EQ(lower.relativeVelocity, -upper.relativeVelocity);
    ASSERT_EQ(lower.points.size(), upper.points.size());
    ASSERT_FALSE(upper.points.empty());
    for (size_t i = 0; i < upper.points.size(); ++i) {
        // The point and the separation are shared, in the same order on both sides; only the
        // normal turns.
        EXPECT_EQ(lower.points[i].point, upper.points[i].point) << i;
        EXPECT_EQ(lower.points[i].separation, upper.points[i].separation) << i;
        EXPECT_EQ(lower.points[i].normal, -upper.points[i].normal) << i;
        // The mirror check above would also pass with both normals reversed, so this one pins the
        // real direction.
        EXPECT_GT(upper.points[i].normal.y, 0.99f) << "from the lower towards the upper, point " << i;
    }
}

struct SidesCase {
    const char* name;
    bool lowerIsABody;  // a box on a box, else a box on the ground
    bool sliding;       // pushed along the ground, else left to fall asleep
};

TEST_F(ContactSidesTest, EachSideHearsThePairTurnedTowardsItself) {
    const SidesCase cases[] = {
        {"a box sliding on the ground", false, true},
        {"a box asleep on the ground", false, false},
        {"a box sliding on a box", true, true},
        {"a box asleep on a box", true, false},
    };
    int n = 0;
    for (const SidesCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Gives x = -9, -3, 3 and 9; the widest lower box is 4, which leaves a gap of 2.
        const float x = float(n++) * 6.0f - 9.0f;  // apart, so the cases never meet
        // Either kind of lower box has its top at y = 1, so the upper one starts from the same
        // place in every case.
        SceneObject& lower = k.lowerIsABody ? DynamicBox("lower", Vec3(x, 0.5f, 0), Vec3(3, 1, 3), 50.0f)
                                            : StaticBox("lower", Vec3(x, 0.5f, 0), Vec3(4, 1, 4));
        SceneObject& upper = DynamicBox("upper", Vec3(x, 1.5f, 0), Vec3(0.5f));
        auto& lowerHears = lower.Add<LastStay>();
        auto& upperHears = upper.Add<LastStay>();
        lowerHears.partner = &upper;
        upperHears.partner = &lower;
        // A static lower box stays up by itself; a dynamic one needs something to rest on.
        if (k.lowerIsABody)
            Ground();
        RunSeconds(k.sliding ? 0.5 : 4.0);
        auto& body = *upper.Get<RigidBody>();
        if (k.sliding) {
            body.SetVelocity(Vec3(1.5f, 0.0f, 0.0f));
            RunPhysicsSteps(3);
            // Tells own-minus-other from the reverse, which the negation in ExpectSidesMirror
            // cannot.
            EXPECT_GT(upperHears.relativeVelocity.x, 0.5f)
                << "the upper box's own velocity, less the lower's";
        } else {
            ASSERT_TRUE(body.IsSleeping());
            // Steps taken after it fell asleep, so the stay compared below is one reported for a
            // sleeping body.
            RunPhysicsSteps(3);
        }
        // Must come before the destruction, since both listeners hold raw pointers to the objects
        // and their components.
        ExpectSidesMirror(lowerHears, upperHears, lower, upper);
        Destroy(lower);
        Destroy(upper);
        for (SceneObject* o : AllObjects()) {
            if (o->Name() == "ground")
                Destroy(*o);
        }
        // Lets the destruction take effect before the next case builds its own boxes.
        RunFrames(1);
    }
}

// Writes its name into a list shared by the components of a test, at every stay.
class NamedStay : public Component {
  public:
    NamedStay() = default;
    NamedStay(std::vector<std::string>* heard, std::string name) : heard_(heard), name_(std::move(name)) {}
    void OnContactStay(const Contact&) override { heard_->push_back(name_); }

  private:
    // Not owned. The handler uses it unchecked, so it must be set before the first stay and
    // outlive the last.
    std::vector<std::string>* heard_ = nullptr;
    std::string name_;
};

// Overrides no handler; placed between listeners, it must neither be heard nor disturb their
// order.
class Quiet : public Component {};

TEST_F(ContactSidesTest, ListenersHearInTheirOrderAndADestroyedOneLeavesTheList) {
    Ground();
    std::vector<std::string> heard;
    SceneObject& box = SceneObject::Create("box");
    box.GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    box.Add<NamedStay>(&heard, "first");
    box.Add<BoxCollider>();
    auto& middle = box.Add<NamedStay>(&heard, "middle");
    box.Add<Quiet>();
    box.Add<RigidBody>();
    box.Add<NamedStay>(&heard, "last");
    RunSeconds(0.3);
    // Drops the stays gathered while settling, so the single step below leaves exactly one round
    // of names.
    heard.clear();
    RunPhysicsSteps(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "middle", "last"}));

    // Destroys the one component, not the box, whose contact with the ground goes on.
    Destroy(middle);
    RunFrames(1);
    box.Add<NamedStay>(&heard, "added");
    // Cleared after the frame, which may itself have run physics steps.
    heard.clear();
    RunPhysicsSteps(1);
    // The new listener joins at the end and does not take the place "middle" left.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "last", "added"}));
}

}  // namespace
}  // namespace ty::testing
