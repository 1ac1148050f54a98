#include "engine/platform/FramePacer.h"

namespace ty {

void FramePacer::FrameStarted(double now, int fps) {
    if (fps <= 0) {
        beat_ = 0.0;
        next_ = now;
        return;
    }
    const double beat = 1.0 / double(fps);
    // The first frame, a new frame rate, or a frame too far behind its beat: the beat starts again here.
    if (beat != beat_ || now - next_ > kMaxLagBeats * beat) {
        beat_ = beat;
        next_ = now;
    }
    next_ += beat_;
}

}  // namespace ty
