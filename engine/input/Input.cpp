/*
 * Turns input events into a state that stays steady for a frame. The event calls only queue;
 * BeginFrame() applies the queue in arrival order, and EndFrame() clears what lasts a single
 * frame, such as presses, wheel travel and ended touches. Game code reads through the static Input
 * calls, which forward to the InputState installed with Use(). BeginFrame() has to run before the
 * frame's readers and EndFrame() after them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

namespace ty {

InputState::InputState() {
    // Reserved up front so that ordinary frames need no allocation; the lists still grow past
    // these sizes.
    queue_.reserve(64);
    touches_.reserve(10);
    keysHeld_.reserve(16);
    keysPressed_.reserve(16);
}

void InputState::PressAt(Vec2 point) {
    queue_.push_back({Kind::Press, 0, point, 0.0f});
}
void InputState::MoveTo(Vec2 point) {
    queue_.push_back({Kind::Move, 0, point, 0.0f});
}
void InputState::Release() {
    queue_.push_back({Kind::Release, 0, position_, 0.0f});
}
void InputState::Wheel(float amount) {
    queue_.push_back({Kind::Wheel, 0, {}, amount});
}
void InputState::TouchBegin(int id, Vec2 point) {
    queue_.push_back({Kind::TouchBegin, id, point, 0.0f});
}
void InputState::TouchMove(int id, Vec2 point) {
    queue_.push_back({Kind::TouchMove, id, point, 0.0f});
}
void InputState::TouchEnd(int id) {
    queue_.push_back({Kind::TouchEnd, id, {}, 0.0f});
}
void InputState::KeyDown(int key) {
    queue_.push_back({Kind::KeyDown, key, {}, 0.0f});
}
void InputState::KeyUp(int key) {
    queue_.push_back({Kind::KeyUp, key, {}, 0.0f});
}

void InputState::BeginFrame() {
    // Flags are set, not toggled, so a press and release queued together leave both frame flags
    // true and held_ false.
    for (const Pending& e : queue_) {
        switch (e.kind) {
            case Kind::Press:
                // A press starts a new stroke: a touch lands wherever it lands, which is no motion.
                if (!held_) {
                    pressedThisFrame_ = true;
                    previousPosition_ = e.point;
                }
                // A second press while held only moves the pointer, without a new pressed flag.
                position_ = e.point;
                held_ = true;
                present_ = true;
                break;
            case Kind::Move:
                position_ = e.point;
                present_ = true;
                break;
            case Kind::Release:
                // A release with no press before it is not reported.
                if (held_)
                    releasedThisFrame_ = true;
                held_ = false;
                break;
            case Kind::Wheel:
                wheel_ += e.amount;
                break;
            case Kind::TouchBegin:
                touches_.push_back(Touch{e.id, e.point, Vec2(0.0f), TouchPhase::Began});
                break;
            case Kind::TouchMove:
                for (Touch& t : touches_) {
                    if (t.id != e.id)
                        continue;
                    // Several moves in one frame add up: from 10 to 14 to 20 gives 4 + 6 = 10. The
                    // delta must be taken before the position is overwritten.
                    t.delta += e.point - t.position;
                    t.position = e.point;
                    // A touch that begins and moves in the same frame stays Began, so readers
                    // don't miss its start.
                    if (t.phase != TouchPhase::Began)
                        t.phase = TouchPhase::Moved;
                }
                break;
            case Kind::TouchEnd:
                // The touch stays listed as Ended until EndFrame(), which gives readers one frame
                // to see it.
                for (Touch& t : touches_) {
                    if (t.id == e.id)
                        t.phase = TouchPhase::Ended;
                }
                break;
            case Kind::KeyDown:
                // Repeated key-down events for a held key are ignored, so KeyPressed() is true
                // only in the frame the key went down.
                if (!KeyHeld(e.id)) {
                    keysHeld_.push_back(e.id);
                    keysPressed_.push_back(e.id);
                }
                break;
            case Kind::KeyUp:
                // keysPressed_ is left alone, so a key tapped within one frame still reads as
                // pressed.
                std::erase(keysHeld_, e.id);
                break;
        }
    }
    queue_.clear();
}

void InputState::EndFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    previousPosition_ = position_;
    wheel_ = 0.0f;
    keysPressed_.clear();
    // Ended touches must go before the loop below, which would otherwise mark them Stationary and
    // keep them in the list.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.delta = Vec2(0.0f);
        t.phase = TouchPhase::Stationary;
    }
}

float InputState::Axis(std::string_view name) const {
    return name == "Mouse ScrollWheel" ? wheel_ : 0.0f;
}

bool InputState::KeyHeld(int key) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}
bool InputState::KeyPressed(int key) const {
    return std::find(keysPressed_.begin(), keysPressed_.end(), key) != keysPressed_.end();
}

namespace {
// The running engine's input; the engine installs its own while it lives, so input needs no core.
InputState* current = nullptr;
}  // namespace

// Returns the state that was installed before, so a caller can put it back when its own goes away.
InputState* Input::Use(InputState* state) {
    InputState* previous = current;
    current = state;
    return previous;
}
InputState& Input::State() {
    // The static calls below all pass through here, so a state must be installed before any of
    // them is used.
    assert(current && "no engine is running");
    return *current;
}
bool Input::PointerPressed() {
    return State().PointerPressed();
}
bool Input::PointerHeld() {
    return State().PointerHeld();
}
bool Input::PointerReleased() {
    return State().PointerReleased();
}
bool Input::PointerPresent() {
    return State().PointerPresent();
}
Vec2 Input::PointerPosition() {
    return State().PointerPosition();
}
Vec2 Input::PointerDelta() {
    return State().PointerDelta();
}
float Input::Axis(std::string_view name) {
    return State().Axis(name);
}
const std::vector<Touch>& Input::Touches() {
    return State().Touches();
}
int Input::TouchCount() {
    return State().TouchCount();
}
bool Input::KeyHeld(int key) {
    return State().KeyHeld(key);
}
bool Input::KeyPressed(int key) {
    return State().KeyPressed(key);
}

}  // namespace ty
