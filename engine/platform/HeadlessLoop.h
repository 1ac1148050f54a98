// HeadlessLoop: runs the engine's frames with a fixed frame time and no window, as fast as it can.
//
// Tests, benchmarks and `tumbleyard --headless` use it. With the same seed and inputs a run is the same
// run every time. A stop signal noted by StopSignals (SIGTERM, SIGINT) ends the run like a quit request:
// the engine's quit path runs, and the result says `quit`.
#pragma once

#include <cstdint>
#include <functional>

namespace ty {

class Engine;

struct HeadlessRunLimits {
    int64_t maxFrames = -1;    // -1: no frame limit
    double maxSeconds = -1.0;  // game seconds; -1: no limit
    float frameSeconds = 1.0f / 60.0f;
};

struct HeadlessRunResult {
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    bool quit = false;
};

class HeadlessLoop {
  public:
    explicit HeadlessLoop(Engine& engine) : engine_(engine) {}
    // Runs until a limit is reached or the game asks to quit; `beforeFrame` may feed input.
    HeadlessRunResult Run(const HeadlessRunLimits& limits,
                          const std::function<void(int64_t)>& beforeFrame = {});

  private:
    Engine& engine_;
};

}  // namespace ty
