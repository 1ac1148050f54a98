// SceneFlowFixture: a stand-in course save for the scene loader and the triple-tap reset — a component
// with an Instance, a Load routine that takes a few frames, and a Save that records when it was asked —
// connected the way the game connects its own, and a build list of named scenes built from lambdas.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scenes.h"
#include "game/SaveLoad/CourseSaveLink.h"
#include "support/EngineTest.h"

namespace ty::testing {

class FakeCourseSave : public ty::Component {
  public:
    static inline ty::Ref<FakeCourseSave> Instance;
    static inline int loads = 0;
    static inline int loadsFinished = 0;
    static inline int framesToLoad = 4;
    // The build index that was running each time a save was asked for.
    static inline std::vector<int> savedInScene;

    void OnWake() override { Instance = this; }
    ty::Routine Load() {
        ++loads;
        for (int i = 0; i < framesToLoad; ++i)
            co_await ty::NextFrame();
        ++loadsFinished;
    }
    void Save() { savedInScene.push_back(ty::Scenes::ActiveIndex()); }

    static void Reset() {
        loads = 0;
        loadsFinished = 0;
        framesToLoad = 4;
        savedInScene.clear();
    }
};

class SceneFlowTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        FakeCourseSave::Reset();
        KestroGames::CourseSaveLink::Connect<FakeCourseSave>();
    }
    void TearDown() override {
        KestroGames::CourseSaveLink::Disconnect();
        EngineTest::TearDown();
    }
    // Registers the scenes in build-index order; none is loaded yet.
    void RegisterScenes(std::vector<std::pair<std::string, std::function<void()>>> scenes) {
        for (auto& [name, build] : scenes)
            GetEngine().GetScenes().Register(name, build);
    }
    int Active() { return GetEngine().GetScenes().ActiveIndex(); }
};

}  // namespace ty::testing
