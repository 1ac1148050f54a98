// AnimationController: a state machine of animation clips on one object, driven by trigger, bool and
// float parameters and stepped by the frame's game time.
//
//   auto& anim = toaster.Add<AnimationController>();
//   anim.AddState("idle");
//   anim.AddState("toast", toastClip);             // a clip with an event "OnToasterAnimationEnd" at its end
//   anim.AddTrigger("toast");
//   anim.AddTransition("idle", "toast").OnTrigger("toast");
//   anim.AddTransition("toast", "idle").AfterClip();
//   anim.clipEvent.Add(this, [this](const std::string& name) { ... });
//
// One layer. Each frame (OnFrame) the current state's time grows by Delta × speed, the clip's events whose
// time was passed are raised (events at time 0 when the state is entered), the pose is put on the local
// transforms of the clip's paths, and then the first transition whose conditions all hold is taken at once
// (no cross-fade): the new state starts at time 0. A trigger stays set until a transition uses it.
// Enabling the component starts it again in its start state, entered (pose and time-0 events) on its first
// frame, so clips may name children made after the component; parameters keep their values. Runs headless.
// Depends on engine/core and AnimationClip.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationClip.h"

namespace ty {

class AnimationController;

class TransitionBuilder {
  public:
    TransitionBuilder(AnimationController& controller, size_t index)
        : controller_(&controller), index_(index) {}
    TransitionBuilder& OnTrigger(std::string_view trigger);
    TransitionBuilder& WhenBool(std::string_view parameter, bool value);
    TransitionBuilder& WhenFloatAbove(std::string_view parameter, float threshold);
    TransitionBuilder& WhenFloatBelow(std::string_view parameter, float threshold);
    // Only once the state's normalised time (time ÷ clip length) reaches `normalizedTime`.
    TransitionBuilder& AfterClip(float normalizedTime = 1.0f);

  private:
    AnimationController* controller_;
    size_t index_;
};

class AnimationController : public Component {
  public:
    AnimationController() = default;
    // Copies states, transitions, parameters and speed; handlers of clipEvent stay with the original.
    AnimationController(const AnimationController& other);

    // Raised with the event's name when the playing clip passes an event's time.
    Event<const std::string&> clipEvent;
    // Multiplies the game time that states advance by.
    float speed = 1.0f;

    // ---- set-up ----
    // A state without a clip holds still; its normalised time reads 1. The first state added starts.
    AnimationController& AddState(std::string name, AnimationClipRef clip = nullptr);
    void SetStartState(std::string_view name);
    TransitionBuilder AddTransition(std::string_view from, std::string_view to);
    // Taken from whichever state is current, except the target itself.
    TransitionBuilder AddTransitionFromAnyState(std::string_view to);
    void AddTrigger(std::string name);
    void AddBool(std::string name, bool value = false);
    void AddFloat(std::string name, float value = 0.0f);

    // ---- parameters ----
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // ---- state ----
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const;
    float StateTime() const { return float(time_); }
    float NormalizedTime() const;
    // Jumps to a state now, from its beginning.
    void Play(std::string_view state);
    // Moves the machine on by `seconds` of game time (OnFrame calls it with the frame's delta).
    void Advance(float seconds);

    void OnEnabled() override;
    void OnFrame() override;

  private:
    friend class TransitionBuilder;
    enum class ParameterKind { Trigger, Bool, Float };
    struct Parameter {
        std::string name;
        ParameterKind kind;
        bool boolValue = false;
        float floatValue = 0.0f;
    };
    struct Condition {
        enum class Test { Trigger, BoolIs, FloatAbove, FloatBelow };
        Test test;
        int parameter;
        bool boolValue = false;
        float threshold = 0.0f;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool afterClip = false;
        float exitTime = 1.0f;
    };
    struct Binding {
        const AnimationTrack* track;
        Ref<Transform> target;
    };
    struct State {
        std::string name;
        AnimationClipRef clip;
        std::vector<Binding> bindings;  // filled when the state is first entered
        bool bound = false;
    };

    int FindState(std::string_view name) const;
    // The current state, or the start state while it waits for its first frame.
    int ShownState() const;
    int FindParameter(std::string_view name) const;
    Parameter* Checked(std::string_view name, ParameterKind kind, const char* action);
    const Parameter* Checked(std::string_view name, ParameterKind kind, const char* action) const;
    int ParameterFor(std::string_view name, ParameterKind kind);
    void AddCondition(size_t transition, Condition condition);
    void Bind(State& s);
    void Enter(int state);
    void FireEvents(const State& s, double from, double to);
    void ApplyPose(const State& s);
    bool Holds(const Transition& t) const;

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Parameter> parameters_;
    int start_ = 0;
    int current_ = -1;
    double time_ = 0.0;
    bool pendingStart_ = false;
};

}  // namespace ty
