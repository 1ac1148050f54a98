/*
 * Steps the engine in a plain loop until a frame limit, a game-time limit or a quit request ends
 * it, checking all three before each frame.
 */
#include "engine/platform/HeadlessLoop.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/StopSignals.h"

namespace ty {

HeadlessRunResult HeadlessLoop::Run(const HeadlessRunLimits& limits,
                                    const std::function<void(int64_t)>& beforeFrame) {
    HeadlessRunResult result;
    auto start = std::chrono::steady_clock::now();
    const double startGame = engine_.GetClock().gameNow;
    while (true) {
        if (limits.maxFrames >= 0 && result.frames >= limits.maxFrames)
            break;
        // The small tolerance keeps rounding in the summed game time from costing one frame too
        // many.
        if (limits.maxSeconds >= 0.0 && engine_.GetClock().gameNow - startGame >= limits.maxSeconds - 1e-9)
            break;
        if (const int signal = StopSignals::Received(); signal != 0 && !engine_.QuitRequested()) {
            Log::Info("headless run: {} received after {} frames; quitting", StopSignals::Name(signal),
                      result.frames);
            // Raised before the quit check below, so that the same pass can end without another
            // frame.
            engine_.RequestQuit();
        }
        if (engine_.QuitRequested()) {
            result.quit = true;
            break;
        }
        if (beforeFrame)
            beforeFrame(result.frames);
        engine_.Frame(limits.frameSeconds);
        result.frames++;
    }
    // A run that ends at a limit does not quit the engine here.
    if (result.quit)
        engine_.Quit();
    result.gameSeconds = engine_.GetClock().gameNow - startGame;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

}  // namespace ty
