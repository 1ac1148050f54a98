// tumbleyard_save_loop DATA_FOLDER: loads the course save in DATA_FOLDER through a real SaveHelper, checks
// that it is one of the loop's courses, prints "ready K" (K: the save it found, 0 for none), then saves
// course K+1, K+2, ... as fast as it can, printing "saved K" after each, until it is killed. The crash
// test kills it at random moments and checks what it left.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/SaveLoad/Player.h"
#include "game/SaveLoad/SaveHelper.h"
#include "helpers/SaveLoopCourse.h"

namespace {

using KestroGames::SerializableVector3;

// Hands the helper the loop's k-th course and keeps what a load gave it.
class LoopPlacement : public KestroGames::Tumbleyard::ObstaclePlacement {
  public:
    int iteration = 0;
    ty::testing::LoopCourse loaded;
    bool wasLoaded = false;

    ObstacleSnapshot SaveObstacles() override {
        ty::testing::LoopCourse course = ty::testing::LoopCourseOf(iteration);
        return {std::move(course.ids), std::move(course.positions)};
    }
    void LoadObstacles(const std::vector<int>& obstacles,
                       const std::vector<SerializableVector3>& positions) override {
        loaded = {obstacles, positions};
        wasLoaded = true;
        OnGameLoaded.Raise();
    }
};

void Say(const std::string& line) {
    const std::string text = line + "\n";
    // Unbuffered: what was said before the kill has reached the test.
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0)
        std::_Exit(4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    ty::EngineOptions options;
    options.dataFolder = argv[1];
    ty::Engine engine(options);
    KestroGames::Player* player = nullptr;
    KestroGames::SaveHelper* helper = nullptr;
    LoopPlacement* placement = nullptr;
    const int scene = engine.GetScenes().Register("save loop", [&] {
        ty::SceneObject& root = ty::SceneObject::Create("course");
        root.SetActive(false);
        player = &ty::SceneObject::Create("Player", &root.GetTransform()).Add<KestroGames::Player>();
        placement = &ty::SceneObject::Create("Placement", &root.GetTransform()).Add<LoopPlacement>();
        helper = &ty::SceneObject::Create("Save helper", &root.GetTransform()).Add<KestroGames::SaveHelper>();
        helper->obstaclePlacement = placement;
        helper->loadAtStart = true;
        root.SetActive(true);
    });
    engine.GetScenes().LoadNow(scene);
    for (int frame = 0; frame < 30 && !helper->IsLoadFinished(); ++frame)
        engine.Frame(1.0f / 60.0f);
    if (!helper->IsLoadFinished()) {
        std::fprintf(stderr, "the load did not finish\n");
        return 3;
    }
    int k = 0;
    if (placement->wasLoaded) {
        k = int(std::floor(player->money));
        const ty::testing::LoopCourse expected = ty::testing::LoopCourseOf(k);
        if (player->money != ty::testing::LoopMoneyOf(k) || placement->loaded.ids != expected.ids ||
            placement->loaded.positions != expected.positions) {
            std::fprintf(stderr, "loaded a course that no save of the loop wrote (money %g)\n",
                         player->money);
            return 3;
        }
    }
    Say("ready " + std::to_string(k));
    for (;;) {
        ++k;
        placement->iteration = k;
        player->money = ty::testing::LoopMoneyOf(k);
        // The five-second gap is the game's; here every save is let through.
        helper->saveTimer = -KestroGames::SaveHelper::kSaveGap;
        helper->Save();
        Say("saved " + std::to_string(k));
    }
}
