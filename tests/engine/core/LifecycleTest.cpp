/*
 * Checks the order in which the engine calls a component's callbacks as objects are created, held
 * off, cloned and destroyed. Small components append strings such as "p:Wake" to one shared list,
 * and the tests run engine frames by hand and compare that list with the expected sequence. Tests
 * clear the list between phases, so an expectation covers what has happened since the last clear.
 * The frame delta matters: 0.02 s gives one physics step, while 0 gives a frame with no step,
 * which is enough to carry out a queued destroy.
 */
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

// Shared by the recording components here, so calls on different objects land in one list in the
// order they were made.
std::vector<std::string> events;

// Records each callback it overrides, so comparing the whole list fails on an extra call as well
// as on a missing one.
class Recorder : public Component {
  public:
    std::string label;
    explicit Recorder(std::string l = "") : label(std::move(l)) {}
    void OnWake() override { events.push_back(label + ":Wake"); }
    void OnEnabled() override { events.push_back(label + ":Enabled"); }
    void OnFirstFrame() override { events.push_back(label + ":FirstFrame"); }
    void OnPhysicsStep() override { events.push_back(label + ":PhysicsStep"); }
    void OnFrame() override { events.push_back(label + ":Frame"); }
    void OnDisabled() override { events.push_back(label + ":Disabled"); }
    void OnDestroyed() override { events.push_back(label + ":Destroyed"); }
};

class LifecycleTest : public testing::EngineTest {
  protected:
    // The list is a namespace variable and outlives a single test, so it is emptied here. Clearing
    // after the base setup also drops anything recorded during that setup.
    void SetUp() override {
        EngineTest::SetUp();
        events.clear();
    }
};

TEST_F(LifecycleTest, NestedObjectsWakeParentFirstThenRunInFrameOrder) {
    SceneObject& parent = SceneObject::Create("parent");
    // Deactivation comes before Add because Add on an active object wakes the component at once;
    // this way both components are still asleep when the parent is switched on.
    parent.SetActive(false);
    parent.Add<Recorder>("p");
    SceneObject& child = SceneObject::Create("child", &parent.GetTransform());
    child.Add<Recorder>("c");
    EXPECT_TRUE(events.empty()) << "nothing wakes under an inactive parent";

    parent.SetActive(true);
    // Waking goes object by object: the parent gets both Wake and Enabled before the child gets
    // its Wake. It is not one pass of wakes followed by one pass of enables.
    EXPECT_EQ(events, (std::vector<std::string>{"p:Wake", "p:Enabled", "c:Wake", "c:Enabled"}));
    events.clear();

    // A frame of 0.02 s holds exactly one physics step.
    GetEngine().Frame(0.02f);
    // Frames work the other way round from waking: a phase passes through both objects before the
    // next phase begins, and both first frames come before the physics step.
    EXPECT_EQ(events, (std::vector<std::string>{"p:FirstFrame", "c:FirstFrame", "p:PhysicsStep",
                                                "c:PhysicsStep", "p:Frame", "c:Frame"}));
    events.clear();

    Destroy(parent);
    EXPECT_TRUE(events.empty()) << "a destroy waits for the end of the frame";
    // A zero delta adds no game time and so no physics step, but the end of the frame still
    // carries out the queued destroy.
    GetEngine().Frame(0.0f);
    // Both objects are disabled before either is destroyed, so the child is still there while the
    // parent's OnDisabled runs.
    EXPECT_EQ(events, (std::vector<std::string>{"p:Disabled", "c:Disabled", "p:Destroyed", "c:Destroyed"}))
        << "an object on its way out gets no more frames";
}

// Spawns on its first OnFrame and merely records after that, so the second frame in the test shows
// the newcomer's calls without another spawn.
class SpawnsInFrame : public Component {
  public:
    bool spawned = false;
    void OnFrame() override {
        events.push_back("spawner:Frame");
        if (spawned)
            return;
        spawned = true;
        SceneObject::Create("late").Add<Recorder>("late");
    }
};

TEST_F(LifecycleTest, ObjectCreatedInFrameWakesAtOnceAndRunsFromTheNextFrame) {
    SceneObject::Create("spawner").Add<SpawnsInFrame>();
    GetEngine().Frame(0.0f);
    // The wake runs inside Add, which runs inside the spawner's OnFrame, hence late:Wake right
    // after spawner:Frame. The newcomer gets neither FirstFrame nor Frame in this round.
    EXPECT_EQ(events, (std::vector<std::string>{"spawner:Frame", "late:Wake", "late:Enabled"}));
    events.clear();
    GetEngine().Frame(0.02f);
    // The late object takes its first frame and step before any OnFrame runs. In the frame phase
    // it follows the spawner, which woke earlier.
    EXPECT_EQ(events, (std::vector<std::string>{"late:FirstFrame", "late:PhysicsStep", "spawner:Frame",
                                                "late:Frame"}));
}

// Records nothing itself, so the list in its test holds the newcomer's calls alone.
class SpawnsInStep : public Component {
  public:
    bool spawned = false;
    void OnPhysicsStep() override {
        if (spawned)
            return;
        spawned = true;
        SceneObject::Create("late").Add<Recorder>("late");
    }
};

// The frame's own first-frame pass comes after the step and must leave the newcomer for the next frame,
// not forget it.
TEST_F(LifecycleTest, ObjectCreatedInAPhysicsStepRunsFromTheNextFrame) {
    SceneObject::Create("spawner").Add<SpawnsInStep>();
    // With no time there is no step, so nothing is spawned yet; the spawn happens in the step of
    // the 0.02 s frame that follows.
    GetEngine().Frame(0.0f);
    GetEngine().Frame(0.02f);
    // The newcomer woke during the step, yet it gets no step, first frame or frame for the rest of
    // that frame.
    EXPECT_EQ(events, (std::vector<std::string>{"late:Wake", "late:Enabled"}));
    events.clear();
    GetEngine().Frame(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"late:FirstFrame", "late:PhysicsStep", "late:Frame"}));
}

class DestroysInPhysics : public Component {
  public:
    // Tested before use because the killer goes on stepping after its victim has been destroyed.
    Ref<SceneObject> victim;
    void OnPhysicsStep() override {
        events.push_back("killer:PhysicsStep");
        if (victim)
            Destroy(*victim);
    }
};

TEST_F(LifecycleTest, ObjectDestroyedInPhysicsStepGetsNoFrameAndGoesAtTheEndOfIt) {
    // The victim is created first and so steps before the killer. That is why v:PhysicsStep still
    // appears in the frame that destroys it.
    SceneObject& victim = SceneObject::Create("victim");
    victim.Add<Recorder>("v");
    SceneObject::Create("killer").Add<DestroysInPhysics>().victim = &victim;
    events.clear();
    GetEngine().Frame(0.02f);
    // No v:Frame appears: the queued destroy already keeps the victim out of the frame phase,
    // although Disabled and Destroyed wait until the end of the frame.
    EXPECT_EQ(events, (std::vector<std::string>{"v:FirstFrame", "v:PhysicsStep", "killer:PhysicsStep",
                                                "v:Disabled", "v:Destroyed"}));
    events.clear();
    GetEngine().Frame(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"killer:PhysicsStep"}));
}

// Switches itself off from inside OnWake, at the point where the engine would go on to call
// OnEnabled.
class DisablesItselfOnWake : public Component {
  public:
    void OnWake() override {
        events.push_back("self:Wake");
        SetEnabled(false);
    }
    void OnEnabled() override { events.push_back("self:Enabled"); }
    void OnFrame() override { events.push_back("self:Frame"); }
};

TEST_F(LifecycleTest, ComponentDisabledInItsOwnWakeGetsNoEnabledAndNoFrames) {
    auto& c = SceneObject::Create("o").Add<DisablesItselfOnWake>();
    RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"self:Wake"}));
    // Switching it on later delivers the Enabled that was held back at wake time, with no second
    // Wake, and OnFrame starts with the next frame.
    c.SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"self:Wake", "self:Enabled", "self:Frame"}));
}

TEST_F(LifecycleTest, DisablingAndDeactivatingCallDisabledOnceAndReEnableWithoutASecondWake) {
    SceneObject& o = SceneObject::Create("o");
    auto& r = o.Add<Recorder>("r");
    events.clear();
    r.SetEnabled(false);
    o.SetActive(false);  // already off: no second OnDisabled
    o.SetActive(true);   // still disabled
    r.SetEnabled(true);
    // The calls follow the combined state, component enabled and object active. Across the four
    // switches that state goes off, off, off, on, so it changes twice and gives two events.
    EXPECT_EQ(events, (std::vector<std::string>{"r:Disabled", "r:Enabled"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTimeAndAFrameDeltaIsCappedAtAThirdOfASecond) {
    SceneObject::Create("o").Add<Recorder>("r");
    // A frame of zero length gets the recorder's first frame over without adding game time, so the
    // step counts below start from a settled state.
    RunFrames(1, 0.0f);  // first frame
    // Reads the counter anew on each call; the tests below compare differences, so the steps taken
    // earlier do not matter.
    auto steps = [&] { return GetEngine().GetClock().physicsStepIndex; };
    uint64_t before = steps();
    RunFrames(60);  // one second at 60 frames per second
    EXPECT_EQ(steps() - before, 50u);

    Time::SetScale(0.5f);
    before = steps();
    RunFrames(60);
    // Sixty frames at half speed are 0.5 s of game time, and 0.5 / 0.02 = 25 steps.
    EXPECT_EQ(steps() - before, 25u);

    // At scale zero the frames still run, but neither the step counter nor game time may move.
    Time::SetScale(0.0f);
    before = steps();
    double game = Time::NowPrecise();
    RunFrames(60);
    EXPECT_EQ(steps(), before);
    EXPECT_DOUBLE_EQ(Time::NowPrecise(), game);

    Time::SetScale(1.0f);
    game = Time::NowPrecise();
    RunFrames(1, 2.0f);  // a long hitch
    // Game time takes at most a third of a second from the two-second frame, while RealDelta still
    // reports the full 2 s.
    EXPECT_NEAR(Time::NowPrecise() - game, 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::RealDelta(), 2.0f, 1e-6);
}

// How a woken component is kept from its first frame (a pooled object, a widget switched off).
enum class Held { ComponentDisabled, ObjectInactive, ParentInactive };

struct HeldCase {
    const char* name;
    Held how;
    int framesHeld;  // frames run while it is held, others' first frames coming and going meanwhile
};

// Googletest finds this overload by argument lookup and prints the case name in failure messages
// instead of the bytes of the struct.
void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.name;
}

// Deriving from LifecycleTest brings in the SetUp that empties the event list before each case.
class HeldFirstFrameTest : public LifecycleTest, public ::testing::WithParamInterface<HeldCase> {};

// A component held off after waking gets its first frame when it comes back, before its first step and
// frame, however long it was held and whatever else started meanwhile.
TEST_P(HeldFirstFrameTest, ComesWithTheFirstStepAfterItIsReleased) {
    const HeldCase& c = GetParam();
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& held = SceneObject::Create("held", &parent.GetTransform());
    // Add wakes the component here, while everything is still active, so the hold that follows
    // applies to a component that has woken but not had its first frame.
    auto& recorder = held.Add<Recorder>("h");
    // Passing true switches the chosen thing off and false switches it back on, so one test body
    // serves the three ways of holding.
    auto hold = [&](bool on) {
        switch (c.how) {
            case Held::ComponentDisabled:
                recorder.SetEnabled(!on);
                break;
            case Held::ObjectInactive:
                held.SetActive(!on);
                break;
            case Held::ParentInactive:
                parent.SetActive(!on);
                break;
        }
    };
    hold(true);
    for (int i = 0; i < c.framesHeld; ++i) {
        // A new passer-by per frame gives the engine other first frames to deal with while this
        // one is held. With framesHeld at 0 the loop is skipped, and the component is released
        // before any frame has run.
        SceneObject::Create("passer-by").Add<Recorder>("p");
        GetEngine().Frame(0.02f);
    }
    // Drops the Wake, Enabled and Disabled calls of the setup, so the expectation begins with the
    // Enabled caused by the release.
    events.clear();
    hold(false);
    GetEngine().Frame(0.02f);
    GetEngine().Frame(0.02f);
    std::vector<std::string> own;
    for (const std::string& e : events) {
        // The passers-by stay alive and keep recording under "p:". Searching backwards from
        // position 0 can match only at the start, which makes this a prefix test.
        if (e.rfind("h:", 0) == 0)
            own.push_back(e);
    }
    // Enabled comes from the release itself, the next three calls from the first frame and the
    // last two from the second. FirstFrame appears once and does not delay the step of its own
    // frame.
    EXPECT_EQ(own, (std::vector<std::string>{"h:Enabled", "h:FirstFrame", "h:PhysicsStep", "h:Frame",
                                             "h:PhysicsStep", "h:Frame"}));
}

// The function at the end names each instance after its case. Googletest accepts only letters,
// digits and underscores there, and the names must differ within the suite.
INSTANTIATE_TEST_SUITE_P(Held, HeldFirstFrameTest,
                         ::testing::Values(HeldCase{"DisabledAtOnce", Held::ComponentDisabled, 0},
                                           HeldCase{"DisabledForFrames", Held::ComponentDisabled, 5},
                                           HeldCase{"InactiveAtOnce", Held::ObjectInactive, 0},
                                           HeldCase{"InactiveForFrames", Held::ObjectInactive, 5},
                                           HeldCase{"ParentInactiveForFrames", Held::ParentInactive, 5}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LifecycleTest, HeldComponentsReleasedTogetherStartOnceInWakeOrder) {
    auto& first = SceneObject::Create("first").Add<Recorder>("a");
    auto& second = SceneObject::Create("second").Add<Recorder>("b");
    first.SetEnabled(false);
    second.SetEnabled(false);
    RunFrames(3);
    events.clear();
    // Released in the reverse of their wake order, so the test can tell release order from wake
    // order.
    second.SetEnabled(true);
    first.SetEnabled(true);
    second.SetEnabled(false);  // off and on again before its first frame: still one first frame
    second.SetEnabled(true);
    GetEngine().Frame(0.0f);
    GetEngine().Frame(0.0f);
    // The Enabled and Disabled calls follow the order of the switches, b before a, but the first
    // frames and frames go back to wake order, a before b. The zero deltas keep physics steps out
    // of the list.
    EXPECT_EQ(events,
              (std::vector<std::string>{"b:Enabled", "a:Enabled", "b:Disabled", "b:Enabled", "a:FirstFrame",
                                        "b:FirstFrame", "a:Frame", "b:Frame", "a:Frame", "b:Frame"}));
}

// What is queued for destroy before a frame, and how the recorded component relates to it.
enum class Doomed { Object, Parent, Component };

struct DoomedCase {
    const char* name;
    Doomed what;
    bool startedBefore;  // the component had its first frame before the destroy was queued
};

void PrintTo(const DoomedCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses the lifecycle fixture for its cleared event list and runs the same body for each kind of
// destroy target.
class DestroyPendingTest : public LifecycleTest, public ::testing::WithParamInterface<DoomedCase> {};

TEST_P(DestroyPendingTest, GetsNoFirstFrameStepOrFrameOnlyItsGoodbye) {
    const DoomedCase& c = GetParam();
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& victim = SceneObject::Create("victim", &parent.GetTransform());
    Component& recorder = victim.Add<Recorder>("v");
    // With startedBefore false the component still has its first frame to come when the destroy is
    // queued, and the destroy must cancel it.
    if (c.startedBefore)
        RunFrames(1, 0.02f);
    switch (c.what) {
        case Doomed::Object:
            Destroy(victim);
            break;
        case Doomed::Parent:
            Destroy(parent);
            break;
        case Doomed::Component:
            Destroy(recorder);
            break;
    }
    events.clear();
    // Reading the component after Destroy is valid here because the call has only queued the
    // removal; no frame has run since.
    EXPECT_TRUE(recorder.IsActiveAndEnabled()) << "it stays on until the destroy is carried out";
    GetEngine().Frame(0.02f);
    // The six cases expect the same two calls: a component that never had its first frame still
    // gets Disabled and Destroyed.
    EXPECT_EQ(events, (std::vector<std::string>{"v:Disabled", "v:Destroyed"}));
}

INSTANTIATE_TEST_SUITE_P(Pending, DestroyPendingTest,
                         ::testing::Values(DoomedCase{"Object", Doomed::Object, true},
                                           DoomedCase{"NewObject", Doomed::Object, false},
                                           DoomedCase{"Parent", Doomed::Parent, true},
                                           DoomedCase{"NewParent", Doomed::Parent, false},
                                           DoomedCase{"Component", Doomed::Component, true},
                                           DoomedCase{"NewComponent", Doomed::Component, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The shape of a manager kept across scenes: a second one, built by the next scene, removes itself at
// once and must never run (its first frame would prepare the level a second time).
class OneManager : public Component {
  public:
    // One value for the whole class. It stays set from one test to the next unless a test resets
    // it.
    static inline Ref<OneManager> Instance;
    std::string label;
    explicit OneManager(std::string l = "") : label(std::move(l)) {}
    // The first instance registers itself and has its object kept across scene loads. A later one
    // finds Instance taken, queues its own object for destroy and returns early, so it neither
    // replaces Instance nor is kept.
    void OnWake() override {
        if (Instance && Instance.Get() != this) {
            Destroy(GetObject());
            return;
        }
        Instance = this;
        KeepAcrossScenes(GetObject());
    }
    void OnFirstFrame() override { events.push_back(label + ":FirstFrame"); }
    void OnFrame() override { events.push_back(label + ":Frame"); }
};

TEST_F(LifecycleTest, DuplicateBuiltByASceneLoadRemovesItselfWithoutRunning) {
    // Cleared before and after the test because the static outlives it; a leftover manager would
    // make the first one built here remove itself.
    OneManager::Instance = nullptr;
    int built = 0;
    // Numbers the managers by build, so an "m2" entry in the list would show that the duplicate
    // had run.
    auto build = [&built] {
        ++built;
        SceneObject::Create("manager").Add<OneManager>("m" + std::to_string(built));
    };
    LoadScene(build, "first");
    RunFrames(1);
    LoadScene(build, "second");
    RunFrames(2);
    EXPECT_EQ(built, 2);
    // One frame after the first load gives m1:FirstFrame and m1:Frame, and two frames after the
    // second load give two more m1:Frame. The kept manager does not get a second first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"m1:FirstFrame", "m1:Frame", "m1:Frame", "m1:Frame"}));
    std::vector<OneManager*> managers;
    FindAll(managers);
    // Shows that the duplicate is really gone and not just silent.
    EXPECT_EQ(managers.size(), 1u);
    OneManager::Instance = nullptr;
}

}  // namespace
}  // namespace ty

namespace ty {
namespace {

namespace hooks {

class FrameOnly : public Component {
  public:
    explicit FrameOnly(std::string l = "") : label(std::move(l)) {}
    void OnFrame() override { events.push_back(label + ":Frame"); }
    std::string label;
};
class StepOnly : public Component {
  public:
    explicit StepOnly(std::string l = "") : label(std::move(l)) {}
    void OnPhysicsStep() override { events.push_back(label + ":PhysicsStep"); }
    std::string label;
};
// Overrides nothing itself: its base's OnFrame is its own.
class InheritsFrame : public FrameOnly {
  public:
    using FrameOnly::FrameOnly;
};
// Overrides no callback. Its instances sit between the others in wake order to show that skipping
// them leaves that order alone.
class Neither : public Component {};

}  // namespace hooks

// The registry calls only the types that override a call; the rest of the order must not change for it,
// through clones, destroys (the list of live components is compacted) and components woken later.
TEST_F(LifecycleTest, StepsAndFramesReachExactlyTheOverridingTypesInWakeOrder) {
    SceneObject& a = SceneObject::Create("a");
    a.Add<hooks::Neither>();
    a.Add<hooks::FrameOnly>("a1");
    a.Add<hooks::StepOnly>("a2");
    SceneObject& b = SceneObject::Create("b");
    b.Add<hooks::InheritsFrame>("b1");
    b.Add<hooks::Neither>();
    b.Add<Recorder>("b2");
    // The clone wakes after b and carries the same labels, so its entries appear as a second b1
    // and b2 behind the originals.
    SceneObject& copy = Clone(b);
    GetEngine().Frame(0.02f);
    events.clear();
    GetEngine().Frame(0.02f);
    // Steps go to a2, b2 and the clone's b2; then frames go to a1, b1, b2 and the clone's b1 and
    // b2. The Neither components leave no gap or shift.
    EXPECT_EQ(events, (std::vector<std::string>{"a2:PhysicsStep", "b2:PhysicsStep", "b2:PhysicsStep",
                                                "a1:Frame", "b1:Frame", "b2:Frame", "b1:Frame", "b2:Frame"}));

    Destroy(a);
    // Carries out the destroy of a, which held the earliest components in wake order, so the
    // survivors must keep their relative order.
    GetEngine().Frame(0.0f);
    SceneObject& c = SceneObject::Create("c");
    c.Add<hooks::StepOnly>("c1");
    c.Add<hooks::FrameOnly>("c2");
    GetEngine().Frame(0.02f);
    events.clear();
    // Renames just the clone's frame component, so originals and clone can be told apart below;
    // the clone's recorder still writes b2.
    copy.Get<hooks::InheritsFrame>()->label = "copy";
    GetEngine().Frame(0.02f);
    // With a gone, b and its clone keep their places and the later c comes last in both phases.
    EXPECT_EQ(events,
              (std::vector<std::string>{"b2:PhysicsStep", "b2:PhysicsStep", "c1:PhysicsStep", "b1:Frame",
                                        "b2:Frame", "copy:Frame", "b2:Frame", "c2:Frame"}));
}

}  // namespace
}  // namespace ty
