/*
 * Drives an animation state machine frame by frame and checks which state is current, where the
 * clips put their transforms and when clip events are raised. States may hold a clip, and
 * transitions between them react to triggers, bools, floats or the end of the clip. Parameters are
 * set between frames and take effect when the next frame is run, one transition at a time. Events
 * reach the tests through handlers added to clipEvent, and misuse is checked through the text in
 * log_.
 */
#include "engine/render/AnimationController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

// A power of two is exact in binary, so 64 steps add up to exactly 1 second. Checks that land
// right on the end of a clip, or compare times for equality, depend on this.
constexpr float kStep = 1.0f / 64.0f;

// Builds a two-state machine for each test: idle, without a clip, and toast, which a trigger
// starts and the end of its clip leaves. The handler stores names and times side by side, so the
// same index in both lists is the same event.
class AnimationControllerTest : public testing::EngineTest {
  protected:
    // A toaster: the tray sinks and comes back up during "toast", with events at its start and end.
    void SetUp() override {
        EngineTest::SetUp();
        toaster_ = &SceneObject::Create("toaster");
        anim_ = &toaster_->Add<AnimationController>();
        auto clip = std::make_shared<AnimationClip>("toast", 1.0f);
        clip->PositionKey("Body/Tray", 0.0f, Vec3(0, 0, 0))
            .PositionKey("Body/Tray", 0.5f, Vec3(0, -1, 0))
            .PositionKey("Body/Tray", 1.0f, Vec3(0, 0, 0))
            .Event(0.0f, "OnToasterAnimationStart")
            .Event(1.0f, "OnToasterAnimationEnd");
        // Idle is added first and is the state the machine starts in.
        anim_->AddState("idle");
        anim_->AddState("toast", clip);
        anim_->AddTrigger("toast");
        anim_->AddTransition("idle", "toast").OnTrigger("toast");
        anim_->AddTransition("toast", "idle").AfterClip();
        // The children come after the controller: clips find them on the first frame.
        Transform& body = SceneObject::Create("Body", &toaster_->GetTransform()).GetTransform();
        tray_ = &SceneObject::Create("Tray", &body).GetTransform();
        // The clip moves the tray between 0 and -1, so 0.25 is a height it never gives. A tray
        // still at 0.25 has not been touched by the animation.
        tray_->SetLocalPosition(Vec3(0, 0.25f, 0));
        anim_->clipEvent.Add([this](const std::string& name) {
            events_.push_back(name);
            eventTimes_.push_back(Time::NowPrecise());
        });
    }

    SceneObject* toaster_ = nullptr;
    AnimationController* anim_ = nullptr;
    Transform* tray_ = nullptr;
    std::vector<std::string> events_;
    std::vector<double> eventTimes_;
};

TEST_F(AnimationControllerTest, TriggerPlaysTheClipRaisesItsEndEventAndGoesBack) {
    EXPECT_TRUE(anim_->IsInState("idle")) << "the start state reads as current before its first frame";
    RunFrames(2, kStep);
    EXPECT_EQ(tray_->LocalPosition().y, 0.25f) << "a state without a clip leaves transforms alone";

    anim_->SetTrigger("toast");
    RunFrames(1, kStep);
    // The frame that enters the state leaves the clip at time 0, so this moment is the clip's zero
    // point for the timing check further down.
    const double entered = Time::NowPrecise();
    EXPECT_EQ(anim_->CurrentStateName(), "toast");
    EXPECT_FALSE(anim_->IsTriggerSet("toast")) << "the transition used up the trigger";
    EXPECT_EQ(events_, std::vector<std::string>{"OnToasterAnimationStart"});
    EXPECT_EQ(tray_->LocalPosition().y, 0.0f) << "entering puts the pose at time 0";

    RunSeconds(0.25, kStep);
    // The keys are blended in a straight line: 0.25 s is halfway from 0 to -1, and 0.75 s is
    // halfway back, so both give -0.5.
    EXPECT_NEAR(tray_->LocalPosition().y, -0.5f, 1e-6f);
    RunSeconds(0.5, kStep);
    EXPECT_NEAR(tray_->LocalPosition().y, -0.5f, 1e-6f) << "on the way back up";
    EXPECT_TRUE(anim_->IsInState("toast"));
    EXPECT_EQ(events_.size(), 1u) << "the end event waits for the end";

    RunSeconds(0.25, kStep);
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[1], "OnToasterAnimationEnd");
    // The end event comes on the frame that reaches the clip's length, neither one early nor one
    // late. Exact equality is possible because of the step size.
    EXPECT_DOUBLE_EQ(eventTimes_[1] - entered, 1.0);
    EXPECT_TRUE(anim_->IsInState("idle")) << "back in the same frame as the end event";
    EXPECT_EQ(tray_->LocalPosition().y, 0.0f) << "the clip's last pose stays";

    RunSeconds(2.0, kStep);
    EXPECT_EQ(events_.size(), 2u) << "no event repeats and the clip does not restart by itself";
    EXPECT_TRUE(anim_->IsInState("idle"));
}

TEST_F(AnimationControllerTest, ATriggerWaitsUntilATransitionUsesItAndCanBeReset) {
    RunFrames(1, kStep);
    anim_->SetTrigger("toast");
    anim_->SetEnabled(false);  // not stepping: the trigger just stays set
    RunFrames(5, kStep);
    EXPECT_TRUE(anim_->IsTriggerSet("toast"));
    // The reset comes before the controller is enabled again; otherwise idle would find the
    // trigger on its first frame and start the toast.
    anim_->ResetTrigger("toast");
    anim_->SetEnabled(true);
    RunFrames(5, kStep);
    EXPECT_TRUE(anim_->IsInState("idle"));

    // Set while the clip plays: the toast state does not react to it, idle takes it once the clip is over.
    anim_->SetTrigger("toast");
    RunFrames(1, kStep);
    anim_->SetTrigger("toast");
    // One second after entry the clip ends and the machine goes back to idle. It takes one
    // transition in that frame, so the waiting trigger is used only in the next.
    RunSeconds(1.0, kStep);
    EXPECT_TRUE(anim_->IsInState("idle")) << "the clip ends on time; toast ignored the trigger";
    RunFrames(1, kStep);
    EXPECT_TRUE(anim_->IsInState("toast")) << "idle used the waiting trigger on its first frame";
    // Two starts for two entries: the trigger set during the clip did not restart it.
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "OnToasterAnimationStart"), 2);
}

TEST_F(AnimationControllerTest, ScaledGameTimeAndSpeedDriveTheClip) {
    anim_->SetTrigger("toast");
    RunFrames(1, kStep);
    Time::SetScale(0.5f);
    anim_->speed = 2.0f;
    // Half the clock and double the speed cancel out, so StateTime, which includes the speed,
    // matches real time. The clip is 1 second long, so NormalizedTime is the same number.
    RunFrames(16, kStep);  // 0.25 s real, 0.125 s game, 0.25 s of clip
    EXPECT_NEAR(anim_->StateTime(), 0.25f, 1e-6f);
    EXPECT_NEAR(anim_->NormalizedTime(), 0.25f, 1e-6f);
    Time::SetScale(0.0f);
    RunFrames(30, kStep);
    EXPECT_NEAR(anim_->StateTime(), 0.25f, 1e-6f) << "a stopped clock holds the animation";
}

TEST_F(AnimationControllerTest, ReEnablingStartsAgainAndClonesCopyTheMachineButNotTheHandlers) {
    anim_->SetTrigger("toast");
    RunFrames(10, kStep);
    ASSERT_TRUE(anim_->IsInState("toast"));
    anim_->SetEnabled(false);
    anim_->SetEnabled(true);
    EXPECT_TRUE(anim_->IsInState("idle"));
    // The toast was cut off partway, so the tray's height is kept here as it is. Idle has no clip
    // and must leave it alone while the copy plays.
    const float trayBefore = tray_->LocalPosition().y;

    SceneObject& copy = Clone(*toaster_);
    auto* copied = copy.Get<AnimationController>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clipEvent.HandlerCount(), 0u);
    std::vector<std::string> copyEvents;
    copied->clipEvent.Add([&](const std::string& name) { copyEvents.push_back(name); });
    // Drops the start event from the first part of the test, so an entry found later can only come
    // from the copy's run.
    events_.clear();
    copied->SetTrigger("toast");
    RunSeconds(1.5, kStep);
    // The extra parentheses are needed because the preprocessor would take the comma inside the
    // braces as a separator between macro arguments.
    EXPECT_EQ(copyEvents, (std::vector<std::string>{"OnToasterAnimationStart", "OnToasterAnimationEnd"}));
    EXPECT_TRUE(events_.empty()) << "the original's handler hears only the original";
    Transform* copiedTray = copy.GetTransform().FindChild("Body")->FindChild("Tray");
    EXPECT_EQ(copiedTray->LocalPosition().y, 0.0f) << "the copy animates its own tray";
    EXPECT_EQ(tray_->LocalPosition().y, trayBefore);
}

// Has no toaster, so each test builds the machine it needs.
class AnimationControllerParametersTest : public testing::EngineTest {};

TEST_F(AnimationControllerParametersTest, BoolAndFloatConditionsChooseTheState) {
    AnimationController& anim = SceneObject::Create("shop").Add<AnimationController>();
    anim.AddState("closed");
    anim.AddState("open");
    anim.AddState("spinning");
    anim.AddBool("open");
    anim.AddFloat("spin", 0.0f);
    anim.AddTransition("closed", "open").WhenBool("open", true);
    anim.AddTransition("open", "closed").WhenBool("open", false);
    anim.AddTransitionFromAnyState("spinning").WhenFloatAbove("spin", 0.5f);
    anim.AddTransition("spinning", "closed").WhenFloatBelow("spin", 0.1f);

    struct Step {
        const char* what;
        bool open;
        float spin;
        const char* state;
    };
    // The rows form one sequence: each begins in the state the row before left. Spin 0.3 lies
    // between the two thresholds and changes nothing. At 0.05 spinning goes to closed although
    // open is true, and only the next frame opens it, as a frame takes one transition.
    const Step steps[] = {
        {"stays closed", false, 0.0f, "closed"},    {"opens", true, 0.0f, "open"},
        {"stays open", true, 0.3f, "open"},         {"spins from open", true, 0.9f, "spinning"},
        {"keeps spinning", true, 0.9f, "spinning"}, {"stops", true, 0.05f, "closed"},
        {"opens again", true, 0.05f, "open"},       {"closes", false, 0.05f, "closed"}};
    for (const Step& s : steps) {
        anim.SetBool("open", s.open);
        anim.SetFloat("spin", s.spin);
        RunFrames(1, kStep);
        EXPECT_EQ(anim.CurrentStateName(), s.state) << s.what;
    }
    EXPECT_TRUE(anim.GetBool("open") == false && anim.GetFloat("spin") == 0.05f);
}

TEST_F(AnimationControllerParametersTest, LoopingClipsWrapTheirPoseAndRaiseEventsEachCycle) {
    SceneObject& fan = SceneObject::Create("fan");
    SceneObject::Create("Blade", &fan.GetTransform());
    AnimationController& anim = fan.Add<AnimationController>();
    auto spin = std::make_shared<AnimationClip>("spin", 0.5f, true);
    spin->EulerKey("Blade", 0.0f, Vec3(0, 0, 0))
        .EulerKey("Blade", 0.5f, Vec3(0, 0, 90))
        .ScaleKey("", 0.0f, Vec3(1))
        .ScaleKey("", 0.5f, Vec3(2))
        .Event(0.0f, "start")
        .Event(0.25f, "half");
    anim.AddState("spin", spin);
    int starts = 0, halves = 0;
    anim.clipEvent.Add([&](const std::string& name) { (name == "start" ? starts : halves)++; });
    RunFrames(1, kStep);
    // The frame above already used one step of the clip, so it is taken off to reach 1.125 s in
    // total. That is 0.125 s into the third cycle, a quarter of the way: 22.5 of 90 degrees, and
    // scale 1.25 between 1 and 2.
    RunSeconds(1.125 - kStep, kStep);  // 2.25 cycles
    EXPECT_EQ(starts, 3) << "once on entry, then at each wrap";
    // Halves fall at 0.25 and 0.75; the next one, at 1.25, has not been reached.
    EXPECT_EQ(halves, 2);
    Transform& blade = *fan.GetTransform().FindChild("Blade");
    EXPECT_NEAR(AngleBetween(blade.LocalRotation(), FromEuler(Vec3(0, 0, 22.5f))), 0.0f, 0.05f);
    EXPECT_NEAR(fan.GetTransform().LocalScale().x, 1.25f, 1e-5f);
    // One long frame over several cycles still raises each cycle's events.
    anim.speed = 4.0f;
    RunFrames(1, 0.3f);  // 1.2 s of clip: from 1.125 to 2.325, past 1.25, 1.5, 1.75, 2.0 and 2.25
    // The starts at 1.5 and 2.0 bring 3 to 5, and the halves at 1.25, 1.75 and 2.25 bring 2 to 5.
    EXPECT_EQ(starts, 5);
    EXPECT_EQ(halves, 5);
}

TEST_F(AnimationControllerParametersTest, MistakesAreReportedWithTheObjectAndTheFix) {
    AnimationController& anim = SceneObject::Create("hammer").Add<AnimationController>();
    auto clip = std::make_shared<AnimationClip>("swing", 1.0f);
    // Both mistakes are reported while the clip is being built: the key at 2 is moved to the end
    // at 1, and the event at -1 is refused.
    clip->PositionKey("Head", 0.0f, Vec3(0)).PositionKey("Head", 2.0f, Vec3(1)).Event(-1.0f, "oops");
    EXPECT_TRUE(log_->Contains("past the clip's length 1; placed at the end"));
    EXPECT_TRUE(log_->Contains("time -1 is not a clip time"));
    anim.AddState("swing", clip);
    anim.AddTrigger("hit");
    anim.AddTransition("swing", "missing").OnTrigger("hit");
    EXPECT_TRUE(log_->Contains("'swing' -> 'missing' names a state that does not exist"));
    anim.AddTransition("swing", "swing").WhenBool("hit", true);
    EXPECT_TRUE(log_->Contains("'hit' is a trigger parameter, used as a bool"));
    anim.SetTrigger("jump");
    EXPECT_TRUE(log_->Contains("AnimationController on 'hammer': no parameter 'jump' to set; declare it"));
    anim.SetBool("hit", true);
    EXPECT_TRUE(log_->Contains("'hit' is a trigger parameter, not a bool; set ignored"));
    // A path that leads nowhere is reported only when a frame runs, because children may still be
    // added after the controller.
    RunFrames(1, kStep);
    EXPECT_TRUE(log_->Contains("clip 'swing' animates 'Head', which is not below the object"));
    // This trigger is real and is the one the transition to the missing state waits for, so it
    // tests that such a transition is passed over even when its condition is met.
    anim.SetTrigger("hit");
    RunFrames(3, kStep);
    EXPECT_TRUE(anim.IsInState("swing")) << "broken transitions are never taken and nothing else breaks";
}

}  // namespace
}  // namespace ty
