// WindowLoop: runs the engine's frames in an SDL2 window with an OpenGL 3.3 core context (libepoxy).
//
// The window is resizable, portrait by default (540 × 960 screen points) and high-DPI aware; frames are
// paced by vsync and by the engine's target frame rate. SDL's y-down window points become the engine's
// y-up screen points (ty::Screen). Input: the mouse is the primary pointer (touches also drive it through
// SDL's touch-to-mouse events), fingers are touches, the wheel is "Mouse ScrollWheel", keys are SDL key
// codes; F11 toggles full screen. Focus lost or minimised pauses the engine (Pause(true)), getting it
// back resumes; closing tells the engine it quits and ends the loop. Without a display SDL's offscreen
// driver is used. Options can take a screenshot at a game time and quit, or stop after a number of
// frames; the loop measures CPU time per frame (update versus render submission, and this thread's CPU
// time beside the wall time in fixed rings for percentiles). Unless the render scale is set by hand, a
// RenderScalePicker lowers it (and the shadows) when frames miss the target frame rate's budget; the step
// it settled on is kept in the settings store under kPickedScaleKey and the next run starts there (a scale
// set by hand is never kept). It hands
// the renderer the interface (UiSystem) to draw over the scene, the one place render and ui meet.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/FramePacer.h"
#include "engine/platform/FrameTimeRing.h"
#include "engine/render/RenderScalePicker.h"
#include "engine/render/ShadowQuality.h"

struct SDL_Window;

namespace ty {

class Engine;

struct WindowOptions {
    int width = 540;  // screen points
    int height = 960;
    std::string title = "Tumbleyard";
    bool vsync = true;
    std::filesystem::path screenshotFile;  // empty: none
    double screenshotAtSeconds = 0.0;      // game time of the screenshot
    int64_t maxFrames = -1;                // -1: until closed
    float renderScale = 0.0f;              // 0.25–1 fixes it; 0: picked from the frame times
    std::optional<ShadowQuality> shadows;  // none: lowered together with the picked render scale
};

struct WindowRunResult {
    int64_t frames = 0;
    double wallSeconds = 0.0;
    double updateMilliseconds = 0.0;  // CPU per frame spent outside rendering (average)
    double renderMilliseconds = 0.0;  // CPU per frame spent issuing draw calls (average)
    double swapMilliseconds = 0.0;    // per frame waiting for the GL to finish and present (average)
    // Per frame, from its start to its present (the pacing sleep left out), over the last
    // FrameTimeRing::kCapacity frames: this thread's CPU time and the wall time.
    size_t sampledFrames = 0;
    double cpuMedianMilliseconds = 0.0, cpuP99Milliseconds = 0.0;
    double wallMedianMilliseconds = 0.0, wallP99Milliseconds = 0.0;
    float renderScale = 1.0f;  // at the end of the run
    ShadowQuality shadows = ShadowQuality::High;
    bool renderScalePicked = false;  // automatic (not set by hand)
    bool screenshotWritten = false;
    double FramesPerSecond() const { return wallSeconds > 0.0 ? double(frames) / wallSeconds : 0.0; }
};

class WindowLoop {
  public:
    explicit WindowLoop(Engine& engine);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Opens the window and the GL context and adds the RenderSystem to the engine (which must already
    // have SceneGraphics). False, with the reason in the log, when no window can be made.
    bool Open(const WindowOptions& options);
    static constexpr const char* kPickedScaleKey = "window.pickedRenderScale";
    WindowRunResult Run();

  private:
    void HandleEvents();
    void UpdateScreen();
    void ToggleFullScreen();
    void ApplyPick(class RenderSystem& render);
    void StartFromRememberedScale();

    Engine& engine_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool closed_ = false;
    bool minimised_ = false;
    RenderScalePicker picker_;
    float rememberedScale_ = 1.0f;  // what the settings store holds for the next run
    FramePacer pacer_;
    FrameTimeRing cpuTimes_, wallTimes_;
};

}  // namespace ty
