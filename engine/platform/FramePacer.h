// FramePacer: when the next frame should start, on a steady beat of the target frame rate.
//
// Without vsync the window loop sleeps until the next beat. The beats run on from the first frame rather
// than from each frame's own start, so a frame that ran a little long is made up by the next ones starting
// at once (a late frame no longer pushes every later frame back). A frame later than `maxLagBeats` beats
// gives up the debt and starts a new beat from now: after a stall the game does not rush through a burst
// of frames. Pure arithmetic on seconds; the window loop feeds it the clock.
#pragma once

namespace ty {

class FramePacer {
  public:
    static constexpr double kMaxLagBeats = 2.0;

    // A frame began at `now` (seconds) with `fps` frames a second wanted (0 or less: unpaced).
    void FrameStarted(double now, int fps);
    // When the frame that began last should be followed by the next; now or earlier means at once.
    double NextStart() const { return next_; }
    bool Paced() const { return beat_ > 0.0; }

  private:
    double beat_ = 0.0;
    double next_ = 0.0;
};

}  // namespace ty
