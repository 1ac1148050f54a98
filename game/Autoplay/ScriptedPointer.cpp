/*
 * Queues each gesture as a series of small steps and plays the one at the front on every Update,
 * so gestures run in the order they were asked for. A gesture first checks that all its steps fit
 * and only then pushes them. Position and the down flag follow the steps played, not those queued.
 */
#include "game/Autoplay/ScriptedPointer.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace KestroGames::Autoplay {

// Does no check of its own: the caller must have passed Fits, or a full ring would overwrite its
// front step. With the head at 60 and 6 steps queued, the new one goes to slot 2.
void ScriptedPointer::Push(const Step& step) {
    steps_[size_t((head_ + count_) % kMostSteps)] = step;
    ++count_;
}

bool ScriptedPointer::Tap(ty::Vec2 point) {
    if (!Fits(4))
        return false;
    Push({.kind = Kind::Move, .from = point, .to = point, .frames = 1});
    Push({.kind = Kind::Press, .from = point, .to = point});
    Push({.kind = Kind::Wait, .frames = 1});
    Push({.kind = Kind::Release, .from = point, .to = point});
    return true;
}

bool ScriptedPointer::Drag(ty::Vec2 from, ty::Vec2 to, int moveFrames, int holdFrames) {
    const int steps = holdFrames > 0 ? 5 : 4;
    if (!Fits(steps))
        return false;
    Push({.kind = Kind::Move, .from = from, .to = from, .frames = 1});
    Push({.kind = Kind::Press, .from = from, .to = from});
    // At least one frame, because Update divides by this number.
    Push({.kind = Kind::Move, .from = from, .to = to, .frames = std::max(1, moveFrames)});
    if (holdFrames > 0)
        Push({.kind = Kind::Wait, .frames = holdFrames});
    Push({.kind = Kind::Release, .from = to, .to = to});
    return true;
}

bool ScriptedPointer::Wait(int frames) {
    // Nothing to wait for counts as success, even when the ring is full.
    if (frames <= 0)
        return true;
    if (!Fits(1))
        return false;
    Push({.kind = Kind::Wait, .frames = frames});
    return true;
}

void ScriptedPointer::Update(ty::InputState& input) {
    if (count_ == 0)
        return;
    Step& step = steps_[size_t(head_)];
    bool finished = true;
    switch (step.kind) {
        case Kind::Move: {
            ++step.done;
            // The count goes up first, so a 4 frame move passes 0.25, 0.5 and 0.75 and ends
            // exactly on its target.
            const float share = float(step.done) / float(step.frames);
            position_ = step.from + (step.to - step.from) * share;
            input.MoveTo(position_);
            finished = step.done >= step.frames;
            break;
        }
        case Kind::Press:
            position_ = step.from;
            input.PressAt(position_);
            down_ = true;
            break;
        case Kind::Release:
            position_ = step.from;
            input.MoveTo(position_);
            input.Release();
            down_ = false;
            break;
        case Kind::Wait:
            ++step.done;
            finished = step.done >= step.frames;
            break;
    }
    if (finished) {
        head_ = (head_ + 1) % kMostSteps;
        --count_;
    }
}

void ScriptedPointer::Cancel(ty::InputState& input) {
    head_ = 0;
    count_ = 0;
    // The flag is set when a press is played, so cancelling a gesture that has not pressed yet
    // sends no release.
    if (down_) {
        input.Release();
        down_ = false;
    }
}

}  // namespace KestroGames::Autoplay
