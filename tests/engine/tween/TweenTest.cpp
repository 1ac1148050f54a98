/*
 * Builds tween sequences with chained calls, plays them in a test engine and samples the
 * transforms as game time passes. Play hands back a handle, Run then advances the engine frame by
 * frame, and the checks read positions, recorded calls, log entries or the handle's state. Time
 * adds up over the Run calls of one test, so each expected value depends on the runs before it.
 * Appended steps follow one another, while CallAt places a call at a fixed time within the loop.
 * The last fixture leaves the tween system out to check what Play does without it.
 */
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

// Frames of 1/64 s keep every game time exact in binary, so sampled points are exact too.
constexpr float kStep = 1.0f / 64.0f;

class TweenTest : public testing::EngineTest {
  protected:
    // Without this system Play starts nothing, as NoTweenSystemTest shows.
    void AddSystems(Engine& engine) override { engine.AddSystem<TweenSystem>(); }

    void Run(double seconds) { RunSeconds(seconds, kStep); }
    Transform& MakeObject(const char* name = "piston") { return SceneObject::Create(name).GetTransform(); }
};

TEST_F(TweenTest, MovesFollowTheirEaseAndEndExactlyOnTheTarget) {
    Transform& piston = MakeObject();
    const Vec3 start(0, 1, 0), up(0, 3, 0);
    piston.SetLocalPosition(start);
    TweenHandle h = Tween::Sequence()
                        .Move(piston, up, 1.0f, Ease::OutBounce)
                        .Move(piston, start, 1.0f, Ease::InOutQuad)
                        .Play();

    // `at` counts from the start of the test, not from the previous sample; the loop below runs
    // the difference.
    struct Sample {
        double at;
        float y;
    };
    // Out-bounce up over 1 s, then in-out-quad back over 1 s.
    const Sample samples[] = {{0.5, 1.0f + 2.0f * 0.765625f},
                              {1.0, 3.0f},
                              {1.25, 3.0f - 2.0f * 0.125f},
                              {1.75, 3.0f - 2.0f * 0.875f},
                              {2.0, 1.0f}};
    double now = 0.0;
    for (const Sample& s : samples) {
        // The third sample, for example, runs 1.25 − 1.0 = 0.25 s. That is a quarter of the way
        // back, where in-out-quad gives 0.125, so y is 3 − 0.25 = 2.75.
        Run(s.at - now);
        now = s.at;
        EXPECT_NEAR(piston.LocalPosition().y, s.y, 1e-5f) << "at " << s.at << " s";
        EXPECT_EQ(piston.LocalPosition().x, 0.0f);
    }
    EXPECT_FALSE(h.IsPlaying());
    Run(0.5);
    // Compared exactly: the last step must write the target itself, not a value interpolated close
    // to it.
    EXPECT_EQ(piston.LocalPosition(), start) << "an ended sequence leaves the transform alone";
}

TEST_F(TweenTest, RotatesAndScalesLocally) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.GetTransform().SetLocalPosition(Vec3(5, 0, 0));
    Transform& lid = SceneObject::Create("lid", &parent.GetTransform()).GetTransform();
    // The scale is appended after the rotation, so it begins at 1 s. The two runs below end at 1.5
    // s, halfway through it, where out-quad gives 0.75 and the scale is 1 + 2 × 0.75 = 2.5.
    Tween::Sequence()
        .Rotate(lid, AngleAxis(90.0f, Vec3(1, 0, 0)), 1.0f)
        .Scale(lid, Vec3(3.0f), 1.0f, Ease::OutQuad)
        .Play();
    Run(0.5);
    EXPECT_NEAR(AngleBetween(lid.LocalRotation(), AngleAxis(45.0f, Vec3(1, 0, 0))), 0.0f, 0.05f);
    Run(1.0);
    EXPECT_NEAR(AngleBetween(lid.LocalRotation(), AngleAxis(90.0f, Vec3(1, 0, 0))), 0.0f, 0.05f);
    EXPECT_NEAR(lid.LocalScale().x, 1.0f + 2.0f * 0.75f, 1e-5f);
    EXPECT_EQ(lid.LocalPosition(), Vec3(0.0f)) << "local values only; the parent's offset is not involved";
}

TEST_F(TweenTest, CallsRunAtTheirTimeOncePerLoopAndCompletionOnce) {
    Transform& piston = MakeObject();
    // Both calls record into one list so that their order is checked too; the appended call stores
    // its time negated to tell the two apart.
    std::vector<double> callTimes;
    int completed = 0;
    // CallAt does not move the end of the sequence: the interval still starts at 1.0 s, after the
    // move, and the appended call lands at 1.5 s.
    Tween::Sequence()
        .Move(piston, Vec3(0, 1, 0), 1.0f)
        .CallAt(0.5f, [&] { callTimes.push_back(Time::NowPrecise()); })
        .Interval(0.5f)
        .Call([&] { callTimes.push_back(-Time::NowPrecise()); })
        .Loops(2)
        .OnComplete([&] { ++completed; })
        .Play();
    // Two loops last 3 s; the extra second would reveal a third loop or a repeated completion.
    Run(4.0);
    // Loop length 1.5 s: the inserted call at 0.5 and 2.0 s, the appended call at the end of each loop.
    ASSERT_EQ(callTimes.size(), 4u);
    EXPECT_DOUBLE_EQ(callTimes[0], 0.5);
    EXPECT_DOUBLE_EQ(callTimes[1], -1.5);
    EXPECT_DOUBLE_EQ(callTimes[2], 2.0);
    EXPECT_DOUBLE_EQ(callTimes[3], -3.0);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayWaitsOnceBeforeTheFirstLoop) {
    // Two pistons started with (i + 1) × 0.1 s of delay, as the moving hazards use them.
    Transform& first = MakeObject("first");
    Transform& second = MakeObject("second");
    int i = 0;
    for (Transform* piston : {&first, &second}) {
        // The delay is 0.125 s for the first piston and 0.25 s for the second, and one loop lasts
        // 1 s without it.
        Tween::Sequence()
            .Move(*piston, Vec3(0, 1, 0), 0.5f)
            .Move(*piston, Vec3(0, 0, 0), 0.5f)
            .Delay(float(i + 1) * 0.125f)
            .Loops(-1)
            .Play();
        ++i;
    }
    Run(0.125);
    EXPECT_EQ(first.LocalPosition().y, 0.0f);
    EXPECT_EQ(second.LocalPosition().y, 0.0f);
    Run(0.125);
    // 0.25 s of game time less 0.125 s of delay is 0.125 s into a 0.5 s move, hence a quarter of
    // the way. The second piston's delay has only just run out.
    EXPECT_NEAR(first.LocalPosition().y, 0.25f, 1e-6f);
    EXPECT_EQ(second.LocalPosition().y, 0.0f);
    Run(0.25);
    EXPECT_NEAR(first.LocalPosition().y, 0.75f, 1e-6f);
    EXPECT_NEAR(second.LocalPosition().y, 0.5f, 1e-6f);
    // The second loop starts straight after the first: no new delay in between.
    Run(1.0);  // 1.5 s: first at 0.375 s into its second loop, second at 0.25 s
    // Had the delay been repeated, the first piston would be 0.25 s into its second loop, at 0.5
    // rather than 0.75.
    EXPECT_NEAR(first.LocalPosition().y, 0.75f, 1e-5f);
    EXPECT_NEAR(second.LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(TweenTest, EndlessLoopsKeepPhaseOverManyLoops) {
    Transform& piston = MakeObject();
    int calls = 0;
    // The call's 0.375 s is measured from the loop's start although it is added after the first
    // move, so it falls halfway through that move.
    TweenHandle h = Tween::Sequence()
                        .Move(piston, Vec3(0, 2, 0), 0.75f, Ease::OutBounce)
                        .CallAt(0.375f, [&] { ++calls; })
                        .Move(piston, Vec3(0, 0, 0), 0.75f, Ease::InOutQuad)
                        .Loops(-1)
                        .Play();
    // Odd frame lengths cross loop ends mid-frame; the phase must not drift.
    RunSeconds(150.0 + 0.375, 1.0f / 60.0f);
    EXPECT_TRUE(h.IsPlaying());
    // A loop lasts 1.5 s, so 150 s hold 100 loops with one call each, and the last 0.375 s reach
    // the call of loop 101.
    EXPECT_EQ(calls, 101);
    // Halfway up, out-bounce gives 0.765625 of the 2 units. 150.375 s is 9022.5 frames of 1/60 s,
    // so the run cannot stop exactly there and the tolerance allows for about a frame.
    EXPECT_NEAR(piston.LocalPosition().y, 2.0f * 0.765625f, 0.08f);
}

TEST_F(TweenTest, KillStopsMovesAndCallsEvenFromInsideACall) {
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    int calls = 0;
    TweenHandle ha = Tween::Sequence().Move(a, Vec3(1, 0, 0), 1.0f).CallAt(1.0f, [&] { ++calls; }).Play();
    // Declared before the sequence is built because the call captures it by reference. The call
    // runs during Run, after Play's result has been assigned, so it kills the right sequence.
    TweenHandle hb;
    hb = Tween::Sequence()
             .CallAt(0.25f,
                     [&] {
                         ++calls;
                         hb.Kill();
                     })
             .Move(b, Vec3(1, 0, 0), 1.0f)
             .Loops(-1)
             .Play();
    Run(0.5);
    // Killed at 0.5 s, before its own call at 1.0 s, so that call must not add to the count.
    ha.Kill();
    const Vec3 aAtKill = a.LocalPosition();
    EXPECT_FALSE(ha.IsPlaying());
    EXPECT_FALSE(hb.IsPlaying());
    const Vec3 bAtKill = b.LocalPosition();
    Run(2.0);
    EXPECT_EQ(a.LocalPosition(), aAtKill);
    EXPECT_EQ(b.LocalPosition(), bAtKill);
    EXPECT_EQ(calls, 1) << "only the self-killing call ran";
    ha.Kill();  // killing twice is harmless
    // Zero also shows that the second Kill on the same handle was not counted again.
    EXPECT_EQ(GetEngine().GetSystem<TweenSystem>()->PlayingCount(), 0);
}

// Two ways to lose a sequence: the piston is a child of the destroyed hazard, so the sequence
// loses its target, while `other` survives and its sequence ends only through BindTo.
TEST_F(TweenTest, ADestroyedTargetOrOwnerEndsTheSequenceQuietly) {
    SceneObject& hazard = SceneObject::Create("hazard");
    Transform& piston = SceneObject::Create("piston", &hazard.GetTransform()).GetTransform();
    Transform& other = MakeObject("other");
    int calls = 0;
    TweenHandle moving =
        Tween::Sequence().Move(piston, Vec3(0, 1, 0), 1.0f).Call([&] { ++calls; }).Loops(-1).Play();
    TweenHandle bound =
        Tween::Sequence().Move(other, Vec3(0, 1, 0), 1.0f).Call([&] { ++calls; }).BindTo(hazard).Play();
    Run(0.5);
    // Cleared here so that only messages caused by the destruction can fail the last check.
    log_->Clear();
    // At 0.5 s both moves are halfway and neither has reached its call at 1 s, so the count must
    // stay at zero.
    Destroy(hazard);
    Run(2.0);
    EXPECT_FALSE(moving.IsPlaying());
    EXPECT_FALSE(bound.IsPlaying());
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(other.LocalPosition().y, 0.5f, 0.02f) << "the bound sequence stopped where it was";
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log_->Entries().empty()) << log_->Entries().front().text;
}

TEST_F(TweenTest, RunsInScaledGameTimeAndStartsTheFrameAfterItWasPlayed) {
    Transform& piston = MakeObject();
    Time::SetScale(0.5f);
    Tween::Sequence().Move(piston, Vec3(0, 1, 0), 1.0f).Play();
    RunFrames(32, kStep);  // 0.5 s of real time, 0.25 s of game time
    EXPECT_NEAR(piston.LocalPosition().y, 0.25f, 1e-6f);
    Time::SetScale(0.0f);
    RunFrames(10, kStep);
    EXPECT_NEAR(piston.LocalPosition().y, 0.25f, 1e-6f) << "a stopped clock stops tweens";
}

// Starts one sequence from inside a frame, at the first OnFrame it gets, and keeps the time at
// which it did so. `target` must be set before that frame because it is dereferenced there.
class PlaysInOnFrame : public Component {
  public:
    Ref<Transform> target;
    // Negative means not played yet; game time here starts at zero or later, so any real time
    // blocks a second play.
    double playedAt = -1.0;
    void OnFrame() override {
        if (playedAt >= 0.0)
            return;
        playedAt = Time::NowPrecise();
        Tween::Sequence().Move(*target, Vec3(0, 1, 0), 1.0f).Play();
    }
};

TEST_F(TweenTest, ASequencePlayedDuringAFrameTakesItsTimeFromThatFrame) {
    Transform& piston = MakeObject();
    auto& player = SceneObject::Create("player").Add<PlaysInOnFrame>();
    player.target = &piston;
    RunFrames(1, kStep);
    EXPECT_EQ(piston.LocalPosition().y, 0.0f);
    Run(0.25);
    // The move covers 1 unit in 1 s at an even pace, so y equals the seconds since it was played.
    // A start taken from a neighbouring frame would be off by 1/64, far more than the tolerance.
    EXPECT_NEAR(piston.LocalPosition().y, float(Time::NowPrecise() - player.playedAt), 1e-6f);
}

TEST_F(TweenTest, BadValuesAreReportedAndReplaced) {
    Transform& piston = MakeObject();
    // The bad duration acts as zero and the bad loop count as a finite one: after a single frame
    // the piston is on the target and the sequence has ended.
    TweenHandle h = Tween::Sequence().Move(piston, Vec3(0, 1, 0), -1.0f).Loops(0).Play();
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Warning, "-1 seconds is not a time"));
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Warning, "0 loops is not a loop count"));
    RunFrames(1, kStep);
    EXPECT_EQ(piston.LocalPosition().y, 1.0f) << "a zero-length move lands at once";
    EXPECT_FALSE(h.IsPlaying());
    // Each loop would take no time, so endless loops could never use up a frame; the sequence must
    // be reported and ended instead.
    TweenHandle spin = Tween::Sequence().Call([] {}).Loops(-1).Play();
    EXPECT_TRUE(log_->Contains("no length and endless loops"));
    RunFrames(2, kStep);
    EXPECT_FALSE(spin.IsPlaying());
}

TEST_F(TweenTest, SlotsAreReusedWithoutOldHandlesSeeingNewSequences) {
    Transform& piston = MakeObject();
    // The move lasts 0.25 s and the run 0.5 s, so this sequence is over and its slot free before
    // `fresh` is played.
    TweenHandle old = Tween::Sequence().Move(piston, Vec3(1, 0, 0), 0.25f).Play();
    Run(0.5);
    EXPECT_FALSE(old.IsPlaying());
    TweenHandle fresh = Tween::Sequence().Move(piston, Vec3(2, 0, 0), 0.25f).Play();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(old.IsPlaying());
    old.Kill();
    EXPECT_TRUE(fresh.IsPlaying()) << "a stale handle must not kill the slot's new sequence";
}

// Uses the engine fixture as it is, without adding TweenSystem.
class NoTweenSystemTest : public testing::EngineTest {};

TEST_F(NoTweenSystemTest, PlayWithoutTheSystemSaysHowToInstallIt) {
    Transform& piston = SceneObject::Create("piston").GetTransform();
    TweenHandle h = Tween::Sequence().Move(piston, Vec3(1, 0, 0), 1.0f).Play();
    // Play still returns a handle that can be asked, so callers need no special case.
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Error, "AddSystem<ty::TweenSystem>"));
}

}  // namespace
}  // namespace ty
