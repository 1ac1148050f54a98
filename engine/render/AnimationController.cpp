/*
 * Plays one clip at a time on the object's transforms and moves between named states by conditions
 * on triggers, bools and floats. Transitions refer to states and parameters by index into vectors
 * this code only appends to, so stored indices stay valid. OnEnabled marks a pending start; the
 * next Advance enters the start state, moves the time, raises the events passed, applies the pose
 * and then takes at most one transition. Enter is the common way into a state for the start, Play
 * and transitions, and it cuts straight to the new clip with no blending.
 */
#include "engine/render/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace ty {

namespace {
const std::string kNoState;
// A looping clip shorter than a frame would otherwise raise its events without end.
constexpr int kMaxLoopsPerStep = 64;

std::string_view KindName(int kind) {
    switch (kind) {
        case 0:
            return "trigger";
        case 1:
            return "bool";
        default:
            return "float";
    }
}
}  // namespace

// ---- transitions ----

TransitionBuilder& TransitionBuilder::OnTrigger(std::string_view trigger) {
    const int p = controller_->ParameterFor(trigger, AnimationController::ParameterKind::Trigger);
    controller_->AddCondition(index_, {AnimationController::Condition::Test::Trigger, p});
    return *this;
}

TransitionBuilder& TransitionBuilder::WhenBool(std::string_view parameter, bool value) {
    const int p = controller_->ParameterFor(parameter, AnimationController::ParameterKind::Bool);
    controller_->AddCondition(index_, {AnimationController::Condition::Test::BoolIs, p, value});
    return *this;
}

TransitionBuilder& TransitionBuilder::WhenFloatAbove(std::string_view parameter, float threshold) {
    const int p = controller_->ParameterFor(parameter, AnimationController::ParameterKind::Float);
    controller_->AddCondition(index_,
                              {AnimationController::Condition::Test::FloatAbove, p, false, threshold});
    return *this;
}

TransitionBuilder& TransitionBuilder::WhenFloatBelow(std::string_view parameter, float threshold) {
    const int p = controller_->ParameterFor(parameter, AnimationController::ParameterKind::Float);
    controller_->AddCondition(index_,
                              {AnimationController::Condition::Test::FloatBelow, p, false, threshold});
    return *this;
}

// exitTime counts clip lengths: 0.9 on a 2-second clip waits until 1.8 seconds. The time of a
// looping clip keeps counting up, so 2 waits for two full loops.
TransitionBuilder& TransitionBuilder::AfterClip(float normalizedTime) {
    auto& t = controller_->transitions_[index_];
    t.afterClip = true;
    t.exitTime = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 1.0f;
    return *this;
}

// ---- set-up ----

AnimationController::AnimationController(const AnimationController& other)
    : Component(other),
      speed(other.speed),
      transitions_(other.transitions_),
      parameters_(other.parameters_),
      start_(other.start_) {
    // Bindings point at transforms below the source object, so the copy starts with none and binds
    // to its own children when a state is entered. Parameter values, set triggers included, are
    // copied.
    states_.reserve(other.states_.size());
    for (const State& s : other.states_)
        states_.push_back(State{s.name, s.clip, {}, false});
}

AnimationController& AnimationController::AddState(std::string name, AnimationClipRef clip) {
    if (FindState(name) >= 0) {
        Log::Warning("AnimationController on '{}': state '{}' exists already; the second one is ignored",
                     GetObject().Name(), name);
        return *this;
    }
    states_.push_back(State{std::move(name), std::move(clip), {}, false});
    return *this;
}

void AnimationController::SetStartState(std::string_view name) {
    const int s = FindState(name);
    if (s < 0) {
        Log::Warning("AnimationController on '{}': no state '{}' to start in; add it with AddState first",
                     GetObject().Name(), name);
        return;
    }
    start_ = s;
}

// The order of adding is the priority, as Advance takes the first transition that holds. The
// builder keeps an index, not a reference, so adding more transitions does not break it.
TransitionBuilder AnimationController::AddTransition(std::string_view from, std::string_view to) {
    const int a = FindState(from), b = FindState(to);
    if (a < 0 || b < 0) {
        Log::Warning(
            "AnimationController on '{}': transition '{}' -> '{}' names a state that does not exist; "
            "it is never taken (add both states first)",
            GetObject().Name(), from, to);
    }
    // A transition naming a missing state stays in the list so the builder works, but can never run.
    transitions_.push_back(Transition{a < 0 ? -2 : a, b, {}});
    return TransitionBuilder(*this, transitions_.size() - 1);
}

TransitionBuilder AnimationController::AddTransitionFromAnyState(std::string_view to) {
    const int b = FindState(to);
    if (b < 0) {
        Log::Warning(
            "AnimationController on '{}': transition to '{}' names a state that does not exist; it is "
            "never taken",
            GetObject().Name(), to);
    }
    // A from of -1 stands for any state and -2 for a transition that never runs; Holds tests for
    // both.
    transitions_.push_back(Transition{b < 0 ? -2 : -1, b, {}});
    return TransitionBuilder(*this, transitions_.size() - 1);
}

void AnimationController::AddCondition(size_t transition, Condition condition) {
    if (condition.parameter < 0) {
        transitions_[transition].from = -2;  // a condition on a clashing parameter: never taken
        return;
    }
    transitions_[transition].conditions.push_back(condition);
}

// Returns the parameter's index, declaring it if the name is new, or -1 when the name exists with
// another kind; the first kind stays. AddCondition turns a -1 into a transition that never runs.
int AnimationController::ParameterFor(std::string_view name, ParameterKind kind) {
    const int p = FindParameter(name);
    if (p < 0) {
        parameters_.push_back(Parameter{std::string(name), kind});
        return int(parameters_.size()) - 1;
    }
    if (parameters_[size_t(p)].kind != kind) {
        Log::Warning(
            "AnimationController on '{}': '{}' is a {} parameter, used as a {}; the transition is never "
            "taken",
            GetObject().Name(), name, KindName(int(parameters_[size_t(p)].kind)), KindName(int(kind)));
        return -1;
    }
    return p;
}

void AnimationController::AddTrigger(std::string name) {
    ParameterFor(name, ParameterKind::Trigger);
}

void AnimationController::AddBool(std::string name, bool value) {
    const int p = ParameterFor(name, ParameterKind::Bool);
    if (p >= 0)
        parameters_[size_t(p)].boolValue = value;
}

void AnimationController::AddFloat(std::string name, float value) {
    const int p = ParameterFor(name, ParameterKind::Float);
    if (p >= 0)
        parameters_[size_t(p)].floatValue = value;
}

// ---- parameters ----

int AnimationController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name)
            return int(i);
    }
    return -1;
}

int AnimationController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name)
            return int(i);
    }
    return -1;
}

// Common lookup behind the setters and getters. An unknown name or a wrong kind logs and gives
// null, so setters change nothing and getters return false or 0. Unlike ParameterFor it never
// declares, so a misspelt name shows up in the log.
const AnimationController::Parameter* AnimationController::Checked(std::string_view name, ParameterKind kind,
                                                                   const char* action) const {
    const int p = FindParameter(name);
    if (p < 0) {
        Log::Warning(
            "AnimationController on '{}': no parameter '{}' to {}; declare it with Add{} or use it in a "
            "transition",
            GetObject().Name(), name, action,
            kind == ParameterKind::Trigger ? "Trigger" : (kind == ParameterKind::Bool ? "Bool" : "Float"));
        return nullptr;
    }
    const Parameter& param = parameters_[size_t(p)];
    if (param.kind != kind) {
        Log::Warning("AnimationController on '{}': '{}' is a {} parameter, not a {}; {} ignored",
                     GetObject().Name(), name, KindName(int(param.kind)), KindName(int(kind)), action);
        return nullptr;
    }
    return &param;
}

AnimationController::Parameter* AnimationController::Checked(std::string_view name, ParameterKind kind,
                                                             const char* action) {
    return const_cast<Parameter*>(std::as_const(*this).Checked(name, kind, action));
}

// The trigger stays set until a transition that uses it is taken or ResetTrigger clears it.
// Setting it twice before that counts once, and it can still take effect much later, in another
// state.
void AnimationController::SetTrigger(std::string_view name) {
    if (Parameter* p = Checked(name, ParameterKind::Trigger, "set"))
        p->boolValue = true;
}

void AnimationController::ResetTrigger(std::string_view name) {
    if (Parameter* p = Checked(name, ParameterKind::Trigger, "reset"))
        p->boolValue = false;
}

bool AnimationController::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Checked(name, ParameterKind::Trigger, "read");
    return p && p->boolValue;
}

void AnimationController::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Checked(name, ParameterKind::Bool, "set"))
        p->boolValue = value;
}

bool AnimationController::GetBool(std::string_view name) const {
    const Parameter* p = Checked(name, ParameterKind::Bool, "read");
    return p && p->boolValue;
}

void AnimationController::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Checked(name, ParameterKind::Float, "set"))
        p->floatValue = value;
}

float AnimationController::GetFloat(std::string_view name) const {
    const Parameter* p = Checked(name, ParameterKind::Float, "read");
    return p ? p->floatValue : 0.0f;
}

// ---- state ----

int AnimationController::ShownState() const {
    if (pendingStart_ && !states_.empty())
        return std::clamp(start_, 0, int(states_.size()) - 1);
    return current_;
}

const std::string& AnimationController::CurrentStateName() const {
    const int s = ShownState();
    return s >= 0 ? states_[size_t(s)].name : kNoState;
}

bool AnimationController::IsInState(std::string_view name) const {
    const int s = ShownState();
    return s >= 0 && states_[size_t(s)].name == name;
}

// Not wrapped: a looping 2-second clip at 5 seconds gives 2.5. A state without a clip, or with a
// length of 0, counts as finished at 1, so AfterClip(1) lets it go at once.
float AnimationController::NormalizedTime() const {
    if (current_ < 0 || pendingStart_)
        return 0.0f;
    const State& s = states_[size_t(current_)];
    const float length = s.clip ? s.clip->Length() : 0.0f;
    return length > 0.0f ? float(time_ / length) : 1.0f;
}

void AnimationController::Play(std::string_view state) {
    const int s = FindState(state);
    if (s < 0) {
        Log::Warning("AnimationController on '{}': no state '{}' to play", GetObject().Name(), state);
        return;
    }
    // Without this the next Advance would enter the start state over the one asked for.
    pendingStart_ = false;
    Enter(s);
}

// Looks up the tracks' targets once, on first entry; children added later are not searched for
// again. The bindings point into the clip's own track list, so that list must not change while the
// state uses it.
void AnimationController::Bind(State& s) {
    s.bound = true;
    s.bindings.clear();
    if (!s.clip)
        return;
    for (const AnimationTrack& track : s.clip->Tracks()) {
        Transform* t = &GetTransform();
        size_t begin = 0;
        // For "Tray/Bread" the first pass looks up "Tray" with begin 0 and end 4, the second
        // "Bread" with begin 5 and end 10; begin then becomes 11 and ends the loop. An empty path
        // skips the loop and leaves the object itself.
        while (t && begin < track.path.size()) {
            size_t end = track.path.find('/', begin);
            if (end == std::string::npos)
                end = track.path.size();
            t = t->FindChild(std::string_view(track.path).substr(begin, end - begin));
            begin = end + 1;
        }
        if (!t) {
            Log::Warning(
                "AnimationController on '{}': clip '{}' animates '{}', which is not below the object; "
                "that track is skipped",
                GetObject().Name(), s.clip->Name(), track.path);
            continue;
        }
        s.bindings.push_back(Binding{&track, t});
    }
}

// State, time and pose are set before the events go out, so a handler already sees the new state.
// Entering the current state again restarts it.
void AnimationController::Enter(int state) {
    current_ = state;
    time_ = 0.0;
    State& s = states_[size_t(state)];
    if (!s.bound)
        Bind(s);
    ApplyPose(s);
    if (s.clip) {
        // Events at 0 are raised here because FireEvents takes only those strictly after its
        // start. The break relies on the events being sorted by time.
        for (const AnimationEventMark& e : s.clip->Events()) {
            if (e.time > 0.0f)
                break;
            clipEvent.Raise(e.name);
        }
    }
}

// Only properties with a track in this clip are written; others keep what the previous state left
// in them.
void AnimationController::ApplyPose(const State& s) {
    if (!s.clip)
        return;
    const float length = s.clip->Length();
    float t = float(time_);
    // A 2-second clip at 5 seconds is sampled at 1 when it loops and held at 2 when it does not.
    if (length > 0.0f)
        t = s.clip->Loops() ? float(std::fmod(time_, double(length))) : std::min(t, length);
    for (const Binding& b : s.bindings) {
        if (Transform* target = b.target.Get())
            AnimationClip::Apply(*b.track, t, *target);
    }
}

// Covers the times after `from` up to and including `to`, so an event on the boundary between two
// steps is raised once. The state must have a clip; Advance checks that.
void AnimationController::FireEvents(const State& s, double from, double to) {
    const auto& events = s.clip->Events();
    if (events.empty() || to <= from)
        return;
    const double length = s.clip->Length();
    if (!s.clip->Loops() || length <= 0.0) {
        if (length > 0.0)
            to = std::min(to, length);
        for (const AnimationEventMark& e : events) {
            if (e.time > from && e.time <= to)
                clipEvent.Raise(e.name);
        }
        return;
    }
    // Looping: walk each cycle passed; an event at 0 belongs to the wrap into the next cycle.
    double a = from;
    // With length 1, a step from 0.9 to 1.3 runs as 0.9 to 1, which also raises the events at 0,
    // and then as 0 to 0.3 of the next cycle. Past the cap the remaining cycles raise nothing,
    // though time_ has moved the full step.
    for (int cycles = 0; a < to && cycles < kMaxLoopsPerStep; ++cycles) {
        const double cycleStart = std::floor(a / length) * length;
        const double segmentEnd = std::min(to, cycleStart + length);
        const double localFrom = a - cycleStart, localTo = segmentEnd - cycleStart;
        for (const AnimationEventMark& e : events) {
            const bool inSegment = e.time > localFrom && e.time <= localTo;
            const bool atWrap = e.time <= 0.0f && localTo >= length;
            if (inSegment || atWrap)
                clipEvent.Raise(e.name);
        }
        a = segmentEnd;
    }
}

bool AnimationController::Holds(const Transition& t) const {
    if (t.from == -2 || t.to < 0)
        return false;
    // A named state must be the current one. A transition from any state is passed over while its
    // target is current, or it could keep restarting that state.
    if (t.from >= 0 ? t.from != current_ : t.to == current_)
        return false;
    if (t.afterClip && NormalizedTime() < t.exitTime)
        return false;
    for (const Condition& c : t.conditions) {
        const Parameter& p = parameters_[size_t(c.parameter)];
        switch (c.test) {
            case Condition::Test::Trigger:
                if (!p.boolValue)
                    return false;
                break;
            case Condition::Test::BoolIs:
                if (p.boolValue != c.boolValue)
                    return false;
                break;
            case Condition::Test::FloatAbove:
                if (!(p.floatValue > c.threshold))
                    return false;
                break;
            case Condition::Test::FloatBelow:
                if (!(p.floatValue < c.threshold))
                    return false;
                break;
        }
    }
    return true;
}

void AnimationController::Advance(float seconds) {
    if (pendingStart_ && !states_.empty()) {
        pendingStart_ = false;
        Enter(std::clamp(start_, 0, int(states_.size()) - 1));
    }
    if (current_ < 0)
        return;
    const State& s = states_[size_t(current_)];
    const double before = time_;
    // A negative product counts as 0, so time stands still rather than running backwards;
    // transitions are still tested.
    time_ += double(std::max(seconds * speed, 0.0f));
    const int stateBefore = current_;
    if (s.clip) {
        FireEvents(s, before, time_);
        // An event handler may have jumped to another state; that state's pose stands.
        if (current_ != stateBefore)
            return;
        ApplyPose(s);
    }
    for (const Transition& t : transitions_) {
        if (!Holds(t))
            continue;
        // Only the taken transition uses up its triggers. They are cleared before Enter, so a
        // handler of an event at 0 can set one again without losing it.
        for (const Condition& c : t.conditions) {
            if (c.test == Condition::Test::Trigger)
                parameters_[size_t(c.parameter)].boolValue = false;
        }
        // Time past the exit point is not carried over; the new clip starts at 0.
        Enter(t.to);
        return;
    }
}

// Each enabling goes back to the start state, but parameters, set triggers and bindings are kept.
void AnimationController::OnEnabled() {
    // The start state is entered on the first frame, once the object's children are all in place.
    pendingStart_ = true;
    // With no states yet, Advance returns at its current_ check and the start stays pending until
    // a state exists.
    current_ = -1;
    time_ = 0.0;
}

void AnimationController::OnFrame() {
    Advance(Time::Delta());
}

}  // namespace ty
