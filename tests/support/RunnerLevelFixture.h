// RunnerLevelFixture: the runner demo level built headless, with the ways the tests drive it — run until
// something happens, steer by a scripted drag, find the level's objects and components.
#pragma once

#include <functional>
#include <string_view>

#include "content/GameSystems.h"
#include "content/RunnerScene.h"
#include "engine/core/SceneObject.h"
#include "game/Template/GameManager.h"
#include "support/EngineTest.h"

namespace runner_test {

class RunnerLevelFixture : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { content::InstallGameSystems(engine); }

    void BuildLevel() { LoadScene(content::BuildRunnerScene, content::kRunnerSceneName); }

    // Runs frames until `done` holds or `seconds` of game time have gone; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = GetEngine().GetClock().gameNow + seconds;
        while (GetEngine().GetClock().gameNow < end) {
            RunFrames(1);
            if (done())
                return true;
        }
        return done();
    }
    // Builds the level and runs until it starts by itself.
    void StartLevel() {
        BuildLevel();
        ASSERT_TRUE(RunUntil([] { return GameManager::Instance && !GameManager::Instance->gameOver; }, 5.0));
    }
    // Holds a drag of `pointsPerFrame` sideways for `frames` frames, then lets go.
    void Drag(float pointsPerFrame, int frames) {
        ty::Vec2 at(270.0f, 300.0f);
        Input().PressAt(at);
        RunFrames(1);
        for (int i = 0; i < frames; ++i) {
            at.x += pointsPerFrame;
            Input().MoveTo(at);
            RunFrames(1);
        }
        Input().Release();
        RunFrames(1);
    }

    // Stops the moving platform with its middle at x (it covers x ± 3).
    static void HoldPlatformAt(float x) {
        ty::Transform& t = Named("Moving platform")->GetTransform();
        t.SetPosition({x, t.Position().y, t.Position().z});
    }
    static ty::SceneObject* Named(std::string_view name) {
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Name() == name && !o->IsTemplate() && !o->IsDestroyed())
                return o;
        }
        return nullptr;
    }
    template <typename T>
    static T& The() {
        T* found = ty::FindFirst<T>(true);
        if (!found)
            throw std::runtime_error("the runner level has no such component");
        return *found;
    }
    static GameManager& Game() { return *GameManager::Instance; }
};

}  // namespace runner_test
