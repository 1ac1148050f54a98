/*
 * Checks that an object or component whose destroy is queued but not yet carried out stops hearing
 * stays and presses. Each test first proves that its scene really delivers the hooks, then queues
 * the destroy and counts what still arrives. A small component writes each hook as a word into a
 * list held by the test, and a counter reads that list back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/press/PressRouter.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ty::testing {
namespace {

// Writes what it hears into a list the test owns, so the record outlives the component.
class HookTally : public Component {
  public:
    // The hooks write through this pointer unchecked, so a list must be given before one of them
    // fires, and it must outlive the component.
    explicit HookTally(std::vector<std::string>* heard = nullptr) : heard_(heard) {}
    void OnContactBegin(const Contact&) override { heard_->push_back("begin"); }
    void OnContactStay(const Contact&) override { heard_->push_back("stay"); }
    void OnContactEnd(const Contact&) override { heard_->push_back("end"); }
    void OnTriggerBegin(Collider&) override { heard_->push_back("trigger begin"); }
    void OnTriggerStay(Collider&) override { heard_->push_back("trigger stay"); }
    void OnTriggerEnd(Collider&) override { heard_->push_back("trigger end"); }
    void OnPressed() override { heard_->push_back("pressed"); }

  private:
    std::vector<std::string>* heard_;
};

// Compares whole strings, so "stay" does not count "trigger stay".
int CountOf(const std::vector<std::string>& heard, const char* what) {
    int n = 0;
    for (const auto& h : heard)
        n += h == what;
    return n;
}

class GoingAwayTest : public PhysicsTest {
  protected:
    void AddSystems(Engine& engine) override {
        PhysicsTest::AddSystems(engine);
        engine.AddSystem<PressRouter>();
    }
};

// A box resting on the ground inside a trigger hears a stay of each every step; once its destroy is
// queued it hears only the ends that come with its going.
TEST_F(GoingAwayTest, QueuedForDestroyHearsNoMoreContactsOrTriggers) {
    struct Case {
        const char* name;
        void (*queue)(SceneObject& box, HookTally& tally);
    };
    const Case cases[] = {
        {"object", [](SceneObject& box, HookTally&) { Destroy(box); }},
        {"component", [](SceneObject&, HookTally& tally) { Destroy(tally); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Ground();
        // The zone spans y from 0 to 2 and the box from 0 to 1, so the box is inside the trigger
        // while it rests on the ground.
        StaticBox("zone", Vec3(0, 1, 0), Vec3(4, 2, 4)).Get<BoxCollider>()->SetTrigger(true);
        SceneObject& box = DynamicBox("box", Vec3(0, 0.5f, 0));
        std::vector<std::string> heard;
        auto& tally = box.Add<HookTally>(&heard);
        RunSeconds(0.5);
        ASSERT_GT(CountOf(heard, "stay"), 0);
        ASSERT_GT(CountOf(heard, "trigger stay"), 0);

        // Drops what was heard while settling, so the counts below cover only the time since the
        // destroy was queued.
        heard.clear();
        c.queue(box, tally);
        RunFrames(1, 0.04f);  // two physics steps before the destroy is carried out
        EXPECT_EQ(CountOf(heard, "stay"), 0);
        EXPECT_EQ(CountOf(heard, "trigger stay"), 0);
    }
}

TEST_F(GoingAwayTest, QueuedForDestroyIsNotPressed) {
    SceneObject& eye = SceneObject::Create("camera");
    eye.SetTag("MainCamera");
    // A turn of 90 degrees about y takes +z to +x, so from x = -10 the camera faces the target at
    // the origin, which then lies under the screen's centre.
    eye.GetTransform().SetPositionAndRotation(Vec3(-10, 0, 0), AngleAxis(90.0f, Vec3(0, 1, 0)));
    eye.Add<Camera>();
    SceneObject& target = StaticBox("target", Vec3(0, 0, 0), Vec3(1));
    std::vector<std::string> heard;
    target.Add<HookTally>(&heard);
    RunFrames(1);
    const Vec2 centre(Screen::Width() / 2.0f, Screen::Height() / 2.0f);

    Input().PressAt(centre);
    RunFrames(1);
    ASSERT_EQ(CountOf(heard, "pressed"), 1) << "the setup reaches the target";
    Input().Release();
    RunFrames(1);

    Destroy(target);
    Input().PressAt(centre);
    RunFrames(1);
    // The list was not cleared after the first press, so a count of 1 means the second press added
    // nothing.
    EXPECT_EQ(CountOf(heard, "pressed"), 1);
}

}  // namespace
}  // namespace ty::testing
