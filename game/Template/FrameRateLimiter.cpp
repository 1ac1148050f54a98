#include "game/Template/FrameRateLimiter.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Time.h"

int FrameRateLimiter::SleepMilliseconds(float maxFrames, double frameSeconds) {
    if (!(maxFrames < kUncappedFrom))
        return 0;
    const double left = 1000.0 / double(maxFrames) - frameSeconds * 1000.0;
    const int milliseconds = int(left);  // truncated, as a sleep of whole milliseconds
    return milliseconds >= 1 ? milliseconds : 0;
}

void FrameRateLimiter::OnFrame() {
    if (!(MaxFrames >= kFewestFrames))  // NaN too
        MaxFrames = kFewestFrames;
    // The cap is about the wall clock, so it measures the frame's real length, not slowed-down game time.
    lastSleep_ = SleepMilliseconds(MaxFrames, ty::Time::RealDelta());
    if (lastSleep_ > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(lastSleep_));
}
