#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/EngineSystem.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineFramePool.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"

namespace ty {

namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), previous_(current), random_(options_.seed) {
    current = this;
    previousInput_ = Input::Use(&input_);
    Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

Engine::~Engine() {
    Engine* const later = current;
    const bool outOfOrder = later != this;
    if (outOfOrder) {
        Log::Error(
            "an engine was ended out of order, while one made after it is still running; end the "
            "later engine first");
        assert(!"an engine was ended out of order");
        current = this;  // its own objects must reach this engine while they are told they go away
    }
    // Components are told they go away while the systems and the store still exist.
    objects_.DestroyAll();
    routines_.StopEverything();
    // Newest first: a system may lean on one added before it (the renderer on the scene's graphics lists).
    while (!systems_.empty())
        systems_.pop_back();
    if (settings_)
        settings_->Checkpoint();
    settings_.reset();
    Input::Use(previousInput_);
    if (!outOfOrder) {
        current = previous_;
        return;
    }
    // The later engine stays current; unlink this one so the later one hands back what came before.
    current = later;
    for (Engine* e = later; e; e = e->previous_) {
        if (e->previous_ == this) {
            e->previous_ = previous_;
            break;
        }
    }
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

SettingsStore& Engine::Settings() {
    if (!settings_) {
        Files::CreateFolder(options_.dataFolder);
        settings_ = std::make_unique<SettingsStore>(options_.dataFolder / "settings.db");
    }
    return *settings_;
}

void Engine::Frame(float realDelta) {
    Clock& c = clock_;
    c.frameIndex++;
    realDelta = std::max(0.0f, realDelta);
    c.realDelta = realDelta;
    c.realNow += realDelta;
    c.delta = std::min(realDelta, c.maxFrameDelta) * c.scale;
    c.gameNow += c.delta;

    input_.BeginFrame();

    // Physics steps of the step length catch up with game time.
    objects_.RunFirstFrames();
    while (c.scale > 0.0f && c.physicsNow + c.physicsStep <= c.gameNow + 1e-7) {
        c.physicsNow += c.physicsStep;
        c.physicsStepIndex++;
        c.inPhysicsStep = true;
        objects_.RunFirstFrames();
        objects_.CallPhysicsStep();
        for (auto& s : systems_)
            s.system->PhysicsStep(c.physicsStep);
        routines_.ResumePhysicsStep(c.physicsStepIndex);
        c.inPhysicsStep = false;
    }

    for (auto& s : systems_)
        s.system->AfterInput();

    objects_.RunFirstFrames();
    objects_.CallFrame();
    for (auto& s : systems_)
        s.system->Frame(c.delta);
    routines_.ResumeFrame(c.frameIndex, c.gameNow, c.realNow);

    for (auto& s : systems_)
        s.system->Render();

    EndOfFrame();
}

void Engine::EndOfFrame() {
    routines_.ResumeEndOfFrame();
    for (auto& s : systems_)
        s.system->EndOfFrame();
    objects_.FlushDestroys();
    scenes_.ApplyPendingLoad();
    input_.EndFrame();
    if (settings_)
        settings_->CommitDeferredIfDue();
}

void Engine::BeforeSceneUnload() {
    for (auto& s : systems_)
        s.system->SceneUnloading();
    if (settings_)
        settings_->Checkpoint();
}

void Engine::AfterSceneLoad() {
    // Routines started in play then find their frames ready.
    RoutineFramePool::KeepReady();
    objects_.KeepDestroyListsReady();
    for (auto& s : systems_)
        s.system->SceneLoaded();
}

void Engine::Pause(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    objects_.CallAppPause(paused);
    for (auto& s : systems_)
        s.system->AppPause(paused);
    if (paused && settings_)
        settings_->Checkpoint();
}

void Engine::Quit() {
    if (quitSent_)
        return;
    quitSent_ = true;
    quitRequested_ = true;
    objects_.CallAppQuit();
    for (auto& s : systems_)
        s.system->AppQuit();
    if (settings_)
        settings_->Checkpoint();
}

}  // namespace ty
