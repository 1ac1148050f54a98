// Engine: one running game world — objects, scenes, clocks, routines, input, layers, the settings store,
// the game's random source and the plugged-in systems — and the order of one frame.
//
// Exactly one engine is current at a time (the static calls — Time, Scenes, Layers, Input, Clone ... —
// go to it). Tests make a fresh one per test; the platform loops (window or headless) make one per run.
// Engines made while another runs must end first (last made, first ended); ending them out of order is
// asserted in debug builds and logged in release ones.
#pragma once

#include <filesystem>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/GameRandom.h"
#include "engine/core/Layers.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace ty {

class EngineSystem;
class SettingsStore;

struct EngineOptions {
    std::filesystem::path dataFolder;  // the persistent data folder; created when first needed
    uint64_t seed = 1;
};

class Engine {
  public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One whole frame; `realDelta` is the real time since the previous frame.
    void Frame(float realDelta);

    void Pause(bool paused);
    // Tells every component the application quits (OnAppQuit), once.
    void Quit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool Paused() const { return paused_; }
    int TargetFps() const { return targetFps_; }
    void SetTargetFps(int fps) { targetFps_ = fps; }

    template <typename S, typename... Args>
    S& AddSystem(Args&&... args) {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        systems_.push_back({std::type_index(typeid(S)), std::move(system)});
        return ref;
    }
    template <typename S>
    S* GetSystem() const {
        for (const auto& s : systems_) {
            if (s.type == std::type_index(typeid(S)))
                return static_cast<S*>(s.system.get());
        }
        return nullptr;
    }

    Clock& GetClock() { return clock_; }
    ObjectRegistry& Objects() { return objects_; }
    RoutineScheduler& Routines() { return routines_; }
    SceneList& GetScenes() { return scenes_; }
    LayerTable& GetLayers() { return layers_; }
    InputState& GetInput() { return input_; }
    Random& GetRandom() { return random_; }
    SettingsStore& Settings();
    const std::filesystem::path& DataFolder() const { return options_.dataFolder; }

    // The scene list calls this before it destroys the running scene.
    void BeforeSceneUnload();
    // And this once a scene is built: pools are topped up for play (routine frames, systems' own).
    void AfterSceneLoad();

  private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };

    void EndOfFrame();

    EngineOptions options_;
    Engine* previous_;
    Clock clock_;
    LayerTable layers_;
    InputState input_;
    InputState* previousInput_ = nullptr;
    Random random_;
    RoutineScheduler routines_;
    SceneList scenes_;
    std::vector<SystemEntry> systems_;
    std::unique_ptr<SettingsStore> settings_;
    ObjectRegistry objects_;  // last: objects are destroyed first, while everything else still stands
    int targetFps_ = 60;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    bool paused_ = false;
};

inline SettingsStore& Settings() {
    return Engine::Current().Settings();
}

}  // namespace ty
