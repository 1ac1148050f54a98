// FrameRateLimiter: an optional frame-rate cap for devices that run hot. Below 60 frames per second it
// sleeps on the main thread each frame for what the frame left of its share; at 60 or more (the default
// 9999) it does nothing.
#pragma once

#include "engine/core/Component.h"

class FrameRateLimiter : public ty::Component {
  public:
    static constexpr float kFewestFrames = 4.0f;
    static constexpr float kUncappedFrom = 60.0f;

    // Configuration (scene data).
    float MaxFrames = 9999.0f;

    void OnFrame() override;

    // Whole milliseconds to sleep after a frame of `frameSeconds` under a cap of `maxFrames` (already at
    // least kFewestFrames); 0 for none.
    static int SleepMilliseconds(float maxFrames, double frameSeconds);
    int LastSleepMilliseconds() const { return lastSleep_; }

  private:
    int lastSleep_ = 0;
};
