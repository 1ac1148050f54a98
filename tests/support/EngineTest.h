// EngineTest: the fixture every engine and game test stands on — a fresh engine with a temporary data
// folder, frames / seconds / physics steps on demand, scripted input, a captured log and scenes built
// from lambdas.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace ty::testing {

class EngineTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Installs the systems a test needs (physics, ...) right after the engine is made.
    virtual void AddSystems(Engine&) {}

    void RunFrames(int count, float frameSeconds = kFrame);
    // Runs frames until `seconds` of game time have passed (at least one frame).
    void RunSeconds(double seconds, float frameSeconds = kFrame);
    // Runs frames until `count` more physics steps have happened.
    void RunPhysicsSteps(int count, float frameSeconds = kFrame);
    // Registers a scene built by `build` and loads it now.
    int LoadScene(std::function<void()> build, std::string name = "test scene");
    // Ends the engine and makes a new one on the same data folder (a restart of the game).
    void Restart();

    Engine& GetEngine() { return *engine_; }
    InputState& Input() { return engine_->GetInput(); }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    std::unique_ptr<LogCapture> log_;

  private:
    std::filesystem::path dataFolder_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace ty::testing
