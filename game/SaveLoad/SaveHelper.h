// SaveHelper: writes and restores the course of the current level — the wallet and every placed hazard —
// as one JSON file per level (CourseSaveText's layout, CourseSaveStore's files).
//
// A save is attempted when the game is paused, when it quits and at every periodic save (the analytics'
// eleventh play-time step calls Save()); at most one is written per kSaveGap seconds of game time since
// the game started, so nothing is written in the first five seconds. A save waits for this helper's own
// Load to finish (the loading bar, or a scene about to be replaced, has nothing of the player's yet) and
// goes to the level the load read, so a level change before the next scene cannot write this course into
// the next level's file. A write that fails keeps the old file and lets the next attempt through at once.
//
// Load is the routine the scene loader runs and waits for (one step per frame end): two frame ends, the
// save read and handed to the wallet (directly, no event) and to the placement controller, two frame
// ends, a ChangeMoney(0) that redraws the wallet and raises its events, one frame. A second Load while one
// runs or after it waits for the first instead of placing the hazards twice. `loadAtStart` starts the
// load at the first frame, for a scene whose loader does not. The last copy to wake becomes Instance.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/SaveLoad/CourseSaveStore.h"
#include "game/SaveLoad/CourseSaveText.h"
#include "game/SaveLoad/SerializableVector3.h"

namespace KestroGames {

namespace Tumbleyard {
class ObstaclePlacement;
}

class Player;

class SaveHelper : public ty::Component {
  public:
    using SerializableVector3 = KestroGames::SerializableVector3;

    struct SaveData {
        float money = 0.0f;
    };

    static constexpr float kSaveGap = 5.0f;

    static inline ty::Ref<SaveHelper> Instance;

    // Configuration (scene data). Without a placement controller the placement's Instance is used.
    ty::Ref<Tumbleyard::ObstaclePlacement> obstaclePlacement;
    ty::Ref<Player> player;
    std::string savePathString = "/KestroGamesSave/";
    // Hazards saved outside this box are skipped at load, with a warning.
    CourseBounds courseBounds;
    bool loadAtStart = false;

    // Game time of the last save.
    float saveTimer = 0.0f;

    void OnWake() override;
    void OnFirstFrame() override;
    // While enabled, the play-time clock's periodic save runs Save().
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

    void Save();
    ty::Routine Load();
    bool IsLoadFinished() const { return loadState_ == LoadState::Finished; }
    // The level whose file this helper reads and writes (the stored level when Load read it).
    int SaveLevel() const { return store_.Level(); }

  private:
    enum class LoadState { NotStarted, Running, Finished };

    Tumbleyard::ObstaclePlacement* Placement() const;
    void ReadCourse();

    CourseSaveStore store_;
    std::string text_;
    LoadState loadState_ = LoadState::NotStarted;
    // False when the hazards of the save could not be handed to a placement controller: a save now would
    // write an empty course over them.
    bool hazardsRestored_ = false;
};

}  // namespace KestroGames
