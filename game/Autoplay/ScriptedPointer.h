// ScriptedPointer: the autoplay's finger. Gestures (taps, drags, pauses) are queued as steps and played
// one step per frame into the engine's input state, exactly as the window feeds a real pointer, so
// whatever the autoplay does goes through the same widgets, press areas and drags a player uses.
//
// Steps live in a fixed ring, so queueing and playing never allocate; a gesture that does not fit is
// refused whole (false) rather than played in part.
#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Math.h"

namespace ty {
class InputState;
}

namespace KestroGames::Autoplay {

class ScriptedPointer {
  public:
    static constexpr int kMostSteps = 64;

    // A hover frame over the point, a press, a held frame and the release.
    bool Tap(ty::Vec2 point);
    // Press at `from`, move to `to` evenly over `moveFrames` frames, stay there `holdFrames` more, release.
    bool Drag(ty::Vec2 from, ty::Vec2 to, int moveFrames, int holdFrames = 0);
    // Does nothing for `frames` frames (menus opening, panels laying themselves out).
    bool Wait(int frames);

    // Plays the step due this frame into `input` (the engine applies it at the start of the next frame).
    void Update(ty::InputState& input);
    // Whether steps are still queued: the finger is mid-gesture.
    bool Busy() const { return count_ > 0; }
    // Drops what is queued; a press in progress is let go so no widget stays held.
    void Cancel(ty::InputState& input);

    // Where the finger is, and whether it is down.
    ty::Vec2 Position() const { return position_; }
    bool Down() const { return down_; }

  private:
    enum class Kind : uint8_t { Move, Press, Release, Wait };
    struct Step {
        Kind kind = Kind::Wait;
        ty::Vec2 from{0.0f}, to{0.0f};
        int frames = 1;  // Move: frames to get there; Wait: frames to wait
        int done = 0;
    };
    bool Fits(int steps) const { return count_ + steps <= kMostSteps; }
    void Push(const Step& step);

    std::array<Step, kMostSteps> steps_{};
    int head_ = 0, count_ = 0;
    ty::Vec2 position_{0.0f};
    bool down_ = false;
};

}  // namespace KestroGames::Autoplay
