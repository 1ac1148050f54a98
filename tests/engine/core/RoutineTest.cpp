/*
 * Checks when coroutine routines resume, what ends them and who owns them. Routines write into
 * variables of the test or of a component, either counters, a trace of strings or a snapshot of
 * the clock, and the tests run frames and compare. Two parameterized suites cover timing: one
 * starts a wait between frames at several time scales, the other starts it from inside a frame or
 * physics step. Routines hold references to these variables, so the variables must outlive them.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

// Adds nothing to Component; it is there to own routines.
class Host : public Component {};

// A snapshot of the clock at one moment. The tests subtract two of them, or a baseline, so
// absolute values do not matter.
struct Resumed {
    uint64_t frame = 0;
    uint64_t physicsStep = 0;
    double gameTime = 0.0;
};

// The awaiter is taken by value and so lives in the coroutine's own frame, while out is a
// reference to the caller's variable. That variable stays empty until the wait ends, which is how
// the tests tell whether it has resumed.
Routine WaitOnce(WaitAwaiter wait, std::optional<Resumed>& out) {
    co_await wait;
    out = Resumed{Time::FrameIndex(), Time::PhysicsStepIndex(), Time::NowPrecise()};
}

struct WaitCase {
    const char* name;
    WaitAwaiter wait;
    float scale;
    std::optional<int> frames;  // empty: never resumes
    int physicsSteps;
    double gameSeconds;
};

class RoutineWaitTest : public testing::EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesAfterTheExpectedFramesStepsAndTime) {
    const WaitCase& c = GetParam();
    Host& host = SceneObject::Create("host").Add<Host>();
    Time::SetScale(c.scale);
    std::optional<Resumed> resumed;
    // The baselines are read before the routine starts, since it runs up to its wait inside
    // StartRoutine.
    const uint64_t frame0 = Time::FrameIndex(), step0 = Time::PhysicsStepIndex();
    const double time0 = Time::NowPrecise();
    host.StartRoutine(WaitOnce(c.wait, resumed));
    // The longest expected wait is 120 frames, so 400 leaves ample room and still ends the loop
    // for waits that must not resume.
    for (int i = 0; i < 400 && !resumed; ++i)
        RunFrames(1);
    if (!c.frames) {
        // The message is evaluated only if the check fails, and then resumed does hold a value.
        EXPECT_FALSE(resumed) << "resumed at frame " << resumed->frame;
        return;
    }
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->frame - frame0, uint64_t(*c.frames));
    EXPECT_EQ(resumed->physicsStep - step0, uint64_t(c.physicsSteps));
    EXPECT_NEAR(resumed->gameTime - time0, c.gameSeconds, 1e-4);
}

// Game seconds in one default frame at scale 1.
constexpr double F = 1.0 / 60.0;

// Steps are 0.02 s of game time. At scale 1 a frame adds 0.0167 s, so the second frame holds the
// first step; at half scale it adds 0.0083 s and the third does. The expected time is then 0.02,
// the step's own time, not that of the frame around it. Seconds counts game time, so half scale
// doubles its frames to 120. RealSeconds stays at 60 frames and sees half the steps.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest,
                         ::testing::Values(WaitCase{"NextFrame_1", NextFrame(), 1.0f, 1, 0, F},
                                           WaitCase{"NextFrame_0", NextFrame(), 0.0f, 1, 0, 0.0},
                                           WaitCase{"EndOfFrame_1", EndOfFrame(), 1.0f, 1, 0, F},
                                           WaitCase{"PhysicsStep_1", NextPhysicsStep(), 1.0f, 2, 1, 0.02},
                                           WaitCase{"PhysicsStep_half", NextPhysicsStep(), 0.5f, 3, 1, 0.02},
                                           WaitCase{"PhysicsStep_0", NextPhysicsStep(), 0.0f, std::nullopt, 0,
                                                    0.0},
                                           WaitCase{"Seconds_1", Seconds(1.0), 1.0f, 60, 50, 1.0},
                                           WaitCase{"Seconds_half", Seconds(1.0), 0.5f, 120, 50, 1.0},
                                           WaitCase{"Seconds_0", Seconds(1.0), 0.0f, std::nullopt, 0, 0.0},
                                           WaitCase{"RealSeconds_1", RealSeconds(1.0), 1.0f, 60, 50, 1.0},
                                           WaitCase{"RealSeconds_half", RealSeconds(1.0), 0.5f, 60, 25, 0.5},
                                           WaitCase{"RealSeconds_0", RealSeconds(1.0), 0.0f, 60, 0, 0.0}),
                         [](const auto& param) { return std::string(param.param.name); });

class RoutineTest : public testing::EngineTest {};

// Runs until it is stopped. The first tick comes at the start, before any wait, so after n frames
// the count is n + 1.
Routine Counter(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, DeactivationAndDestroyEndRoutinesButDisablingDoesNot) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child", &parent.GetTransform());
    Host& host = child.Add<Host>();
    int ticks = 0;
    RoutineHandle h = host.StartRoutine(Counter(ticks));
    EXPECT_EQ(ticks, 1) << "a routine runs at once up to its first wait";
    RunFrames(3);
    EXPECT_EQ(ticks, 4);

    host.SetEnabled(false);
    RunFrames(2);
    EXPECT_EQ(ticks, 6) << "a disabled component keeps its routines";
    EXPECT_TRUE(GetEngine().Routines().IsRunning(h));

    parent.SetActive(false);  // deactivating a parent reaches the child's routines
    RunFrames(2);
    EXPECT_EQ(ticks, 6);
    EXPECT_FALSE(GetEngine().Routines().IsRunning(h));
    parent.SetActive(true);
    RunFrames(2);
    // The host is still disabled here but its object is active again, so a routine that had merely
    // been paused would have ticked.
    EXPECT_EQ(ticks, 6) << "reactivation does not bring a stopped routine back";

    host.SetEnabled(true);
    host.StartRoutine(Counter(ticks));
    Destroy(child);
    RunFrames(3);
    // The count stood at 6; starting adds one, and the frame that ends with the destroy adds
    // another, because the object stays alive until that frame is over.
    EXPECT_EQ(ticks, 8) << "it ran at start and in the frame of the destroy, then ended";
    EXPECT_EQ(GetEngine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AComponentAnswersOnlyForItsOwnRunningRoutines) {
    Host& a = SceneObject::Create("a").Add<Host>();
    Host& b = SceneObject::Create("b").Add<Host>();
    int ticks = 0;
    std::optional<Resumed> resumed;
    RoutineHandle counter = a.StartRoutine(Counter(ticks));
    // Ends by itself after one frame, to compare a finished routine with one that was stopped.
    RoutineHandle once = a.StartRoutine(WaitOnce(NextFrame(), resumed));
    EXPECT_TRUE(a.IsRoutineRunning(counter));
    EXPECT_FALSE(b.IsRoutineRunning(counter)) << "b did not start it";
    // A default handle stands for no routine.
    EXPECT_FALSE(a.IsRoutineRunning(RoutineHandle{}));
    RunFrames(1);
    EXPECT_FALSE(a.IsRoutineRunning(once)) << "it has ended";
    a.StopRoutine(counter);
    EXPECT_FALSE(a.IsRoutineRunning(counter));
    // Started after the stop, so it can take the place the stopped routine left; the old handle
    // must not be mistaken for the new routine.
    RoutineHandle reused = b.StartRoutine(Counter(ticks));
    EXPECT_FALSE(a.IsRoutineRunning(counter)) << "a stale handle stays stale when its slot is reused";
    EXPECT_TRUE(b.IsRoutineRunning(reused));
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    SceneObject& o = SceneObject::Create("o");
    Host& host = o.Add<Host>();
    o.SetActive(false);
    int ticks = 0;
    // The returned handle tests false. Calling Counter only creates the routine, whose body begins
    // when it is started, so ticks stays 0.
    EXPECT_FALSE(host.StartRoutine(Counter(ticks)));
    EXPECT_EQ(ticks, 0);
}

Routine Inner(std::vector<std::string>& trace) {
    trace.push_back("inner start");
    co_await NextFrame();
    trace.push_back("inner end");
}

// Awaiting Inner starts it at once and holds this routine until it has ended. The predicate then
// wants more than 5 entries, while the two routines have written 4 by that point.
Routine Outer(std::vector<std::string>& trace) {
    trace.push_back("outer start");
    co_await Inner(trace);
    trace.push_back("outer after inner");
    co_await Until([&trace] { return trace.size() > 5; });
    trace.push_back("outer done");
}

TEST_F(RoutineTest, AwaitingARoutineAndWaitingUntilAPredicate) {
    Host& host = SceneObject::Create("o").Add<Host>();
    std::vector<std::string> trace;
    host.StartRoutine(Outer(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner start"}));
    RunFrames(1);
    // Inner's end and Outer's continuation fall in the same frame; the nested await costs no extra
    // frame.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner"}));
    RunFrames(3);
    EXPECT_EQ(trace.size(), 4u);
    // Two pushes bring the trace from 4 to 6 entries, which satisfies the predicate at its next
    // check.
    trace.push_back("x");
    trace.push_back("y");
    RunFrames(1);
    EXPECT_EQ(trace.back(), "outer done");
}

TEST_F(RoutineTest, StopRoutineEndsANestedChainAndStopAllOnlyTheOwnersRoutines) {
    Host& a = SceneObject::Create("a").Add<Host>();
    Host& b = SceneObject::Create("b").Add<Host>();
    std::vector<std::string> trace;
    RoutineHandle outer = a.StartRoutine(Outer(trace));
    int ticksA = 0, ticksB = 0;
    a.StartRoutine(Counter(ticksA));
    b.StartRoutine(Counter(ticksB));
    a.StopRoutine(outer);
    RunFrames(2);
    // The missing "inner end" shows that stopping the outer routine also ended the inner one it
    // was waiting for.
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner start"}));
    a.StopAllRoutines();
    RunFrames(2);
    // Both counters tick once at the start and twice in the first two frames, giving 3. Only b's
    // goes on through the last two frames and reaches 5.
    EXPECT_EQ(ticksA, 3);
    EXPECT_EQ(ticksB, 5);
}

// Stops its own owner's routines while it is itself running, so it cannot be removed on the spot.
Routine StopsItself(Host& host, int& after) {
    co_await NextFrame();
    host.StopAllRoutines();
    ++after;  // the rest of this step still runs; the routine ends at its next wait
    co_await NextFrame();
    ++after;
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    Host& host = SceneObject::Create("o").Add<Host>();
    int after = 0;
    host.StartRoutine(StopsItself(host, after));
    RunFrames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(GetEngine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, CallLaterRunsOnceAfterGameSeconds) {
    Host& host = SceneObject::Create("o").Add<Host>();
    int calls = 0;
    host.CallLater(0.5f, [&] { ++calls; });
    // 0.5 s at 60 frames per second is 30 frames, so after 29 the call must still be pending. The
    // last 60 frames show that it does not repeat.
    RunFrames(29);
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    RunFrames(60);
    EXPECT_EQ(calls, 1);
}

// Where a routine is started from, inside a frame: a component's OnFrame or OnPhysicsStep, or a system's
// physics slot, where contact and trigger callbacks are delivered.
enum class StartedIn { Frame, PhysicsStep, PhysicsSlot };

// Starts one wait from a chosen place in the frame and keeps a snapshot of the clock from both its
// start and its end.
class StartsOnce : public Component {
  public:
    StartedIn where = StartedIn::Frame;
    WaitAwaiter wait{WaitKind::NextFrame};
    std::optional<Resumed> started, resumed;

    // Called again on later frames or steps, so the guard keeps the first start; a second one
    // would overwrite the snapshot.
    void Start() {
        if (started)
            return;
        started = Resumed{Time::FrameIndex(), Time::PhysicsStepIndex(), Time::NowPrecise()};
        // The routine writes to a member of its own owner through a reference.
        StartRoutine(WaitOnce(wait, resumed));
    }
    void OnFrame() override {
        if (where == StartedIn::Frame)
            Start();
    }
    void OnPhysicsStep() override {
        if (where == StartedIn::PhysicsStep)
            Start();
    }
};

// Reaches the component from an engine system, so the wait begins outside the component's own
// callbacks.
class StartsInPhysicsSlot : public EngineSystem {
  public:
    explicit StartsInPhysicsSlot(StartsOnce& host) : host_(host) {}
    void PhysicsStep(float) override {
        if (host_.where == StartedIn::PhysicsSlot && host_.HasWoken())
            host_.Start();
    }

  private:
    // Not owned: the object that holds this component must outlive the system's use of it.
    StartsOnce& host_;
};

struct OriginCase {
    const char* name;
    StartedIn where;
    WaitAwaiter wait;
    int frames;  // frames between the start and the resume
    int steps;   // physics steps between them
};

void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineWaitOriginTest : public testing::EngineTest, public ::testing::WithParamInterface<OriginCase> {};

// A wait begun inside a frame or step resumes in a later one, never in the round that started it (a bounce
// started from a contact would otherwise act twice in one step).
TEST_P(RoutineWaitOriginTest, NeverResumesInTheFrameOrStepThatStartedIt) {
    const OriginCase& c = GetParam();
    StartsOnce& host = SceneObject::Create("host").Add<StartsOnce>();
    // Set after Add but before any frame. Add wakes the component without running OnFrame or
    // OnPhysicsStep, so these values are in place before the first start.
    host.where = c.where;
    host.wait = c.wait;
    GetEngine().AddSystem<StartsInPhysicsSlot>(host);
    // The frames are 0.02 s long, so each holds one step, and frame and step differences can be
    // compared directly.
    RunFrames(1, 0.02f);  // the host's first frame, holding one physics step
    for (int i = 0; i < 5 && !host.resumed; ++i)
        RunFrames(1, 0.02f);
    ASSERT_TRUE(host.started);
    ASSERT_TRUE(host.resumed);
    EXPECT_EQ(host.resumed->frame - host.started->frame, uint64_t(c.frames));
    EXPECT_EQ(host.resumed->physicsStep - host.started->physicsStep, uint64_t(c.steps));
}

// A wait of zero seconds has already run out when it begins but still resumes a frame later.
// EndOfFrame is the one wait here that ends in the frame that started it, hence 0 and 0.
INSTANTIATE_TEST_SUITE_P(
    Origins, RoutineWaitOriginTest,
    ::testing::Values(OriginCase{"FrameThenNextFrame", StartedIn::Frame, NextFrame(), 1, 1},
                      OriginCase{"FrameThenNoSeconds", StartedIn::Frame, Seconds(0.0), 1, 1},
                      OriginCase{"FrameThenNoRealSeconds", StartedIn::Frame, RealSeconds(0.0), 1, 1},
                      OriginCase{"FrameThenEndOfThatFrame", StartedIn::Frame, EndOfFrame(), 0, 0},
                      OriginCase{"StepThenNextStep", StartedIn::PhysicsStep, NextPhysicsStep(), 1, 1},
                      OriginCase{"StepThenNextFrame", StartedIn::PhysicsStep, NextFrame(), 1, 1},
                      OriginCase{"ContactThenNextStep", StartedIn::PhysicsSlot, NextPhysicsStep(), 1, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// Counts once at the start and once for each later physics step.
Routine CountsSteps(int& steps) {
    while (true) {
        ++steps;
        co_await NextPhysicsStep();
    }
}

class StartsStepCounter : public Component {
  public:
    int steps = 0;
    bool started = false;
    void OnPhysicsStep() override {
        // The guard gives one routine in total; without it each step would start another, and they
        // would all add to the same counter.
        if (!started)
            StartRoutine(CountsSteps(steps));
        started = true;
    }
};

TEST_F(RoutineTest, StepCounterStartedInAStepCountsOncePerStep) {
    auto& counter = SceneObject::Create("o").Add<StartsStepCounter>();
    RunFrames(1, 0.02f);
    EXPECT_EQ(counter.steps, 1) << "it ran up to its first wait and no further in the step that started it";
    RunFrames(1, 0.06f);  // three steps in one frame
    // The 0.06 s frame holds 0.06 / 0.02 = 3 steps. The routine resumes in each of them, not once
    // per frame, so the count goes from 1 to 4.
    EXPECT_EQ(counter.steps, 4);
}

}  // namespace
}  // namespace ty
