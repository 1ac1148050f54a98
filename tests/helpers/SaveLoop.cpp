// tumbleyard_save_loop DATA_FOLDER: for each line "go" read from its input, forks a saver and prints
// "saver PID"; the saver loads the course save in DATA_FOLDER through a real SaveHelper, checks that it is
// one of the loop's courses, prints "ready K" (K: the save it found, 0 for none), then saves course K+1,
// K+2, ... as fast as it can, printing "saved K" after each, until it is killed. When the saver has ended,
// "ended PID" follows. The crash test kills each saver with SIGKILL at a random moment and checks what it
// left. Forking from this process, which has loaded its libraries and done nothing else, spares each of the
// 200 savers the start of a sanitized executable.
#include <sys/wait.h>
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

[[noreturn]] void SaveForEver(const char* folder);

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    char command[16];
    while (std::fgets(command, sizeof command, stdin)) {
        if (std::string(command) != "go\n")
            continue;
        const pid_t saver = ::fork();
        if (saver < 0)
            return 5;
        if (saver == 0)
            SaveForEver(argv[1]);
        Say("saver " + std::to_string(saver));
        int status = 0;
        ::waitpid(saver, &status, 0);
        Say("ended " + std::to_string(saver));
    }
    return 0;
}

namespace {

void SaveForEver(const char* folder) {
    ty::EngineOptions options;
    options.dataFolder = folder;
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
        std::_Exit(3);
    }
    int k = 0;
    if (placement->wasLoaded) {
        k = int(std::floor(player->money));
        const ty::testing::LoopCourse expected = ty::testing::LoopCourseOf(k);
        if (player->money != ty::testing::LoopMoneyOf(k) || placement->loaded.ids != expected.ids ||
            placement->loaded.positions != expected.positions) {
            std::fprintf(stderr, "loaded a course that no save of the loop wrote (money %g)\n",
                         player->money);
            std::_Exit(3);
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

}  // namespace
