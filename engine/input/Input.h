// Input: the primary pointer, touches, the wheel axis and keys, as the game reads them in a frame.
//
// Screen points have their origin at the bottom left with y up. A platform (the SDL window) or a test
// script feeds events into InputState; they take effect at the start of the next frame, so "pressed this
// frame" is true for exactly one frame. The static Input calls read the running engine's InputState, which
// the engine installs with Input::Use; so input depends only on the maths aliases and sits below core.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace ty {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Key codes follow SDL's: printable keys are their lower-case characters.
namespace Keys {
inline constexpr int Escape = 27;
inline constexpr int Space = ' ';
inline constexpr int Return = '\r';
inline constexpr int F11 = (1 << 30) | 68;
}  // namespace Keys

class InputState {
  public:
    InputState();

    // Feeding (platform or test script).
    void PressAt(Vec2 point);
    void MoveTo(Vec2 point);
    void Release();
    void Wheel(float amount);
    void TouchBegin(int id, Vec2 point);
    void TouchMove(int id, Vec2 point);
    void TouchEnd(int id);
    void KeyDown(int key);
    void KeyUp(int key);

    // The engine applies fed events at the start of a frame and clears per-frame flags at its end.
    void BeginFrame();
    void EndFrame();

    bool PointerPressed() const { return pressedThisFrame_; }
    bool PointerHeld() const { return held_; }
    bool PointerReleased() const { return releasedThisFrame_; }
    // Whether a pointer has shown up at all (a press or a move was fed); until then its position means
    // nothing, so nothing should be looked up under it (headless runs never have one).
    bool PointerPresent() const { return present_; }
    Vec2 PointerPosition() const { return position_; }
    Vec2 PointerDelta() const { return position_ - previousPosition_; }
    float Axis(std::string_view name) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return int(touches_.size()); }
    bool KeyHeld(int key) const;
    bool KeyPressed(int key) const;

  private:
    enum class Kind : uint8_t {
        Press,
        Move,
        Release,
        Wheel,
        TouchBegin,
        TouchMove,
        TouchEnd,
        KeyDown,
        KeyUp
    };
    struct Pending {
        Kind kind;
        int id;
        Vec2 point;
        float amount;
    };

    std::vector<Pending> queue_;
    std::vector<Touch> touches_;
    std::vector<int> keysHeld_, keysPressed_;
    Vec2 position_{0.0f}, previousPosition_{0.0f};
    float wheel_ = 0.0f;
    bool held_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false, present_ = false;
};

class Input {
  public:
    static bool PointerPressed();
    static bool PointerHeld();
    static bool PointerReleased();
    static bool PointerPresent();
    static Vec2 PointerPosition();
    static Vec2 PointerDelta();
    // "Mouse ScrollWheel": wheel steps this frame.
    static float Axis(std::string_view name);
    static const std::vector<Touch>& Touches();
    static int TouchCount();
    static bool KeyHeld(int key);
    static bool KeyPressed(int key);
    static InputState& State();
    // Makes `state` the one the static calls read and returns the one before (the engine does this).
    static InputState* Use(InputState* state);
};

}  // namespace ty
