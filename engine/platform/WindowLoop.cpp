/*
 * Opens an SDL window with a GL context, runs the engine's frames in it and takes both down again.
 * Open must succeed before Run, because it makes the window and the render system that Run uses
 * and sets the first render scale. Each pass of Run handles events, refreshes the screen size,
 * runs one engine frame, swaps, records the times, lets the picker adjust the scale and waits for
 * the next beat. Picking is off when the options give a scale above 0. Event handling only sets
 * flags such as closed_, which Run acts on.
 */
#include "engine/platform/WindowLoop.h"

#include <epoxy/gl.h>
// epoxy must come before SDL's GL header.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/ThreadCpuClock.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneGraphics.h"
#include "engine/ui/UiSystem.h"

namespace ty {

namespace {

using WallClock = std::chrono::steady_clock;

double MillisecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

// Forces the offscreen driver only after SDL's own choice has failed, so a working display wins.
// With the fallback the loop runs as usual but nothing appears on a screen.
bool StartVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    Log::Info("window: no display ({}); using SDL's offscreen driver", SDL_GetError());
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    Log::Error("window: SDL video does not start even offscreen: {}", SDL_GetError());
    return false;
}

}  // namespace

WindowLoop::WindowLoop(Engine& engine) : engine_(engine) {}

// Undoes Open in reverse: GPU objects go while their context still exists, and the context goes
// before its window. The checks let this run after an Open that stopped half way. The engine is
// used here, so it must outlive this loop.
WindowLoop::~WindowLoop() {
    if (RenderSystem* render = engine_.GetSystem<RenderSystem>())
        render->ReleaseGpu();
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user also frees SDL's own helpers (its desktop bus connection).
    if (videoStarted_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

// Stops at the first failure and returns false, leaving what was already made to the destructor.
// Nothing is added to the engine until the window and context exist.
bool WindowLoop::Open(const WindowOptions& options) {
    options_ = options;
    // One side that is too small replaces both: 1000 x 50 opens as 540 x 960, not as 1000 x 960.
    if (options_.width < 64 || options_.height < 64) {
        Log::Warning("window: size {} x {} is too small; opening 540 x 960", options_.width, options_.height);
        options_.width = 540;
        options_.height = 960;
    }
    // Touches drive the primary pointer too, but the mouse never pretends to be a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!StartVideo())
        return false;
    videoStarted_ = true;

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D scene draws into a target of its own with its own depth; the window only receives the stretched
    // scene and the interface. A window without depth and stencil also lets a software rasteriser copy
    // the scene over with its fast path for screen-aligned textured rectangles.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error("window: cannot open a {} x {} window: {}", options_.width, options_.height,
                   SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // Phones and some drivers offer only OpenGL ES 3; our shaders run on both.
        Log::Info("window: no OpenGL 3.3 core context ({}); trying OpenGL ES 3.0", SDL_GetError());
        // The major version is still 3 from above, so only the profile and the minor version
        // change, from 3.3 core to ES 3.0. The window is kept for the second try.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        context_ = SDL_GL_CreateContext(window_);
    }
    if (!context_) {
        Log::Error("window: no OpenGL context: {}", SDL_GetError());
        return false;
    }
    if (SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0) != 0 && options_.vsync)
        Log::Info("window: vsync is not available ({}); frames are paced by the target frame rate",
                  SDL_GetError());
    Log::Info("window: {} on {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());

    // The render system is built on a reference to the scene graphics, so these must exist first.
    SceneGraphics* graphics = engine_.GetSystem<SceneGraphics>();
    if (!graphics) {
        Log::Warning("window: the engine had no SceneGraphics; added it (add it when the engine is made)");
        graphics = &engine_.AddSystem<SceneGraphics>();
    }
    RenderSystem& render = engine_.AddSystem<RenderSystem>(*graphics);
    // The interface is looked up at each call instead of being stored here, so this code holds no
    // pointer that could go stale.
    render.SetInterfaceSource([]() -> InterfaceOverlay* { return UiSystem::Find(); });
    // A scale set by hand also decides the shadows, worked out from the scale read back from the
    // renderer. Otherwise the picker's current step supplies both.
    if (options_.renderScale > 0.0f) {
        render.SetRenderScale(options_.renderScale);
        render.shadowQuality = RenderScalePicker::ShadowsFor(render.RenderScale());
    } else {
        StartFromRememberedScale();
        ApplyPick(render);
    }
    // Comes after both branches so that an explicit shadow option overrides whatever the scale
    // chose.
    if (options_.shadows)
        render.shadowQuality = *options_.shadows;
    Log::Info("window: 3D scene at render scale {:.2f} ({}), shadows {}", render.RenderScale(),
              options_.renderScale > 0.0f ? "set by hand" : "picked from the frame times",
              NameOf(render.shadowQuality));
    // Must follow the adding of the render system, which otherwise would not get its drawable size
    // here.
    UpdateScreen();
    return true;
}

void WindowLoop::StartFromRememberedScale() {
    SettingsStore& settings = engine_.Settings();
    if (settings.Has(kPickedScaleKey)) {
        // Another type than a float reads as the default, which is refused too.
        const float remembered = settings.GetFloat(kPickedScaleKey, -1.0f);
        if (!picker_.StartAt(remembered))
            Log::Warning("window: the remembered render scale ({}) is not one from 0.25 to 1; starting at 1",
                         remembered);
    }
    // This is the baseline Run compares with: the setting is written only once the settled scale
    // differs from it.
    rememberedScale_ = picker_.Settled().scale;
}

// Window size is in points and drawable size in pixels, so a 540-point window with 1080 pixels
// across gets a density of 2. A zero size returns early, which keeps the last good values and
// avoids dividing by zero.
void WindowLoop::UpdateScreen() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    if (w <= 0 || h <= 0)
        return;
    Screen::Set(w, h, float(pw) / float(w));
    if (RenderSystem* render = engine_.GetSystem<RenderSystem>())
        render->SetDrawableSize(pw, ph);
}

// The scale follows the picker's step, but shadows do so only when the options leave them open;
// Run calls this again after each change of step.
void WindowLoop::ApplyPick(RenderSystem& render) {
    const RenderStep& step = picker_.Current();
    render.SetRenderScale(step.scale);
    if (!options_.shadows)
        render.shadowQuality = step.shadows;
}

// The present state is read from SDL instead of a flag of our own, so it stays right when
// something else changes the window mode.
void WindowLoop::ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning("window: full screen cannot be toggled: {}", SDL_GetError());
}

// Empties the whole SDL queue once per frame, before the engine frame, so that frame sees all
// input that has arrived. The height read here serves the whole batch, for flipping mouse points
// and scaling touches.
void WindowLoop::HandleEvents() {
    InputState& input = engine_.GetInput();
    int w = Screen::Width(), h = Screen::Height();
    SDL_GetWindowSize(window_, &w, &h);
    // SDL's window points run down from the top; ours run up from the bottom.
    auto point = [h](int x, int y) { return Vec2(float(x), float(h - y)); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        engine_.Pause(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Beyond pausing, this mark makes Run wait on events instead of the beat
                        // and keeps such frames away from the picker.
                        minimised_ = true;
                        engine_.Pause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        minimised_ = false;
                        engine_.Pause(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        closed_ = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine_.Pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine_.Pause(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input.PressAt(point(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // The pointer moves first so that the release happens where the button went
                    // up, not at the last reported motion.
                    input.MoveTo(point(e.button.x, e.button.y));
                    input.Release();
                }
                break;
            case SDL_MOUSEMOTION:
                input.MoveTo(point(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                float steps = float(e.wheel.y);
                // A flipped wheel reports the opposite sign, so negating it gives the same
                // direction on every setup.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                    steps = -steps;
                input.Wheel(steps);
                break;
            }
            // The mask keeps the low 31 bits of SDL's 64-bit id, a non-negative int; all three
            // finger cases must use the same mask or a touch would not match its start. Positions
            // come as fractions from the top: y = 0.25 in a window 960 high becomes 720 from the
            // bottom.
            case SDL_FINGERDOWN:
                input.TouchBegin(int(e.tfinger.fingerId & 0x7fffffff),
                                 Vec2(e.tfinger.x * float(w), (1.0f - e.tfinger.y) * float(h)));
                break;
            case SDL_FINGERMOTION:
                input.TouchMove(int(e.tfinger.fingerId & 0x7fffffff),
                                Vec2(e.tfinger.x * float(w), (1.0f - e.tfinger.y) * float(h)));
                break;
            case SDL_FINGERUP:
                input.TouchEnd(int(e.tfinger.fingerId & 0x7fffffff));
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so a held key counts as one press and holding F11 does
                // not flicker between modes.
                if (e.key.repeat)
                    break;
                if (e.key.keysym.sym == SDLK_F11)
                    ToggleFullScreen();
                // A phone's back button reads as Escape.
                input.KeyDown(e.key.keysym.sym == SDLK_AC_BACK ? SDLK_ESCAPE : int(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.KeyUp(e.key.keysym.sym == SDLK_AC_BACK ? SDLK_ESCAPE : int(e.key.keysym.sym));
                break;
            default:
                break;
        }
    }
}

// Runs until the window closes, a quit is requested or the frame limit is reached, then quits the
// engine and returns the timings. Without a window or render system it returns an empty result and
// leaves the engine alone.
WindowRunResult WindowLoop::Run() {
    WindowRunResult result;
    RenderSystem* render = engine_.GetSystem<RenderSystem>();
    if (!window_ || !render) {
        Log::Error("window: Run() before a successful Open(); nothing to run");
        return result;
    }
    const auto start = WallClock::now();
    auto previous = start;
    bool first = true;
    double updateSum = 0.0, renderSum = 0.0, swapSum = 0.0;
    const bool picking = !(options_.renderScale > 0.0f);  // NaN reads as unset too
    while (!closed_ && !engine_.QuitRequested()) {
        const auto frameStart = WallClock::now();
        const double cpuStart = ThreadCpuMilliseconds();
        HandleEvents();
        // Leaves before the engine runs, so a closed window gets no further frame and this pass is
        // not counted.
        if (closed_)
            break;
        UpdateScreen();
        const int fps = engine_.TargetFps();
        // The pacer gets seconds since start, the same origin from which the due time is rebuilt
        // below; the two must agree.
        pacer_.FrameStarted(std::chrono::duration<double>(frameStart - start).count(), fps);
        float delta = std::chrono::duration<float>(frameStart - previous).count();
        // The first frame has no predecessor and would measure 0, so it gets one nominal step:
        // 1/30 s at 30 fps, 1/60 s when no rate is set.
        if (first)
            delta = fps > 0 ? 1.0f / float(fps) : 1.0f / 60.0f;
        first = false;
        previous = frameStart;

        engine_.Frame(delta);
        const double frameMs = MillisecondsSince(frameStart);
        const double renderMs = render->Stats().cpuMilliseconds;
        // Whatever the renderer did not measure counts as update, including event handling: a 10
        // ms frame with 4 ms of rendering adds 6 ms.
        renderSum += renderMs;
        updateSum += frameMs - renderMs;

        // Taken before the swap, because the back buffer's contents are undefined afterwards. The
        // quit request follows even when writing failed, so there is one attempt; this frame is
        // still shown and counted.
        if (!options_.screenshotFile.empty() && !result.screenshotWritten &&
            engine_.GetClock().gameNow >= options_.screenshotAtSeconds - 1e-9) {
            int pw = 0, ph = 0;
            SDL_GL_GetDrawableSize(window_, &pw, &ph);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            result.screenshotWritten = SaveScreenshot(options_.screenshotFile, pw, ph);
            engine_.RequestQuit();
        }

        const auto swapStart = WallClock::now();
        SDL_GL_SwapWindow(window_);
        swapSum += MillisecondsSince(swapStart);
        // Measured after the swap, so it includes any wait for the display there, but not the
        // pacing sleep at the end of the pass.
        const double workMs = MillisecondsSince(frameStart);
        cpuTimes_.Add(ThreadCpuMilliseconds() - cpuStart);
        wallTimes_.Add(workMs);
        result.frames++;
        if (picking && !minimised_) {
            const float before = render->RenderScale();
            // Set every frame because the target rate may change: 60 fps allows about 16.7 ms, 30
            // fps about 33.3 ms, and no rate counts as 60.
            picker_.SetBudget(1000.0 / double(fps > 0 ? fps : 60));
            if (picker_.AddFrame(workMs, double(delta))) {
                ApplyPick(*render);
                Log::Info(
                    "window: render scale {:.2f} -> {:.2f}, shadows {}: frames took {:.1f} ms on average "
                    "({:.0f} % over the {:.1f} ms budget)",
                    before, render->RenderScale(), NameOf(render->shadowQuality),
                    picker_.LastWindowMeanMilliseconds(), picker_.LastWindowMissShare() * 100.0,
                    1000.0 / double(fps > 0 ? fps : 60));
            }
            // Deferred: the store's slot was filled when it opened, so the frame allocates nothing.
            if (picker_.Settled().scale != rememberedScale_) {
                rememberedScale_ = picker_.Settled().scale;
                engine_.Settings().SetFloatDeferred(kPickedScaleKey, rememberedScale_);
            }
        }
        if (options_.maxFrames >= 0 && result.frames >= options_.maxFrames)
            break;

        // vsync may be missing (a virtual display) or faster than the game wants: pace to the target's beat.
        if (pacer_.Paced()) {
            // The pacer's beat is turned back into a clock time; if that has already passed, the
            // next frame starts at once.
            const auto due = start + std::chrono::duration_cast<WallClock::duration>(
                                         std::chrono::duration<double>(pacer_.NextStart()));
            // Wakes for an event or after 100 ms, so a minimised window idles at about ten frames
            // a second. The null pointer leaves the event queued for HandleEvents.
            if (minimised_)
                SDL_WaitEventTimeout(nullptr, 100);
            else if (WallClock::now() < due)
                std::this_thread::sleep_until(due);
        }
    }
    result.wallSeconds = std::chrono::duration<double>(WallClock::now() - start).count();
    // Closing the window during the first pass leaves no frames, and the averages then stay at
    // their defaults.
    if (result.frames > 0) {
        result.updateMilliseconds = updateSum / double(result.frames);
        result.renderMilliseconds = renderSum / double(result.frames);
        result.swapMilliseconds = swapSum / double(result.frames);
    }
    // The averages above cover the whole run, while these percentiles cover only the samples the
    // rings still hold.
    result.sampledFrames = cpuTimes_.Count();
    result.cpuMedianMilliseconds = cpuTimes_.Percentile(0.5);
    result.cpuP99Milliseconds = cpuTimes_.Percentile(0.99);
    result.wallMedianMilliseconds = wallTimes_.Percentile(0.5);
    result.wallP99Milliseconds = wallTimes_.Percentile(0.99);
    result.renderScale = render->RenderScale();
    result.shadows = render->shadowQuality;
    result.renderScalePicked = picking;
    // Reached however the loop ended, the frame limit included, and only after the renderer's
    // final settings have been read.
    engine_.Quit();
    return result;
}

}  // namespace ty
