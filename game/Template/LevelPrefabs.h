// LevelPrefabs: places the level content chosen by the level number each time a level is prepared. Level 1
// takes entry 0 and the entries repeat; levels below 1 take entry 0 as well. The content of the previous
// level is removed first. The first copy to wake is Instance.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/Template/ScriptableLevelPrefabs.h"

namespace KestroGames {
class Player;
}

class LevelPrefabs : public ty::Component {
  public:
    static inline ty::Ref<LevelPrefabs> Instance;

    // Configuration (scene data).
    std::vector<ScriptableLevelPrefabs> levelPrefabs;
    // Set in scene data to place nothing while trying a level by hand; cleared when the component wakes.
    bool debug = false;
    ty::Ref<KestroGames::Player> player;
    ty::Ref<ty::Transform> lvlParent;

    // State.
    int m = 0;  // how many entries there are, taken when it wakes
    int x = 0;  // the entry chosen last
    std::vector<ScriptableLevelPrefabs> useInGamePrefabs;
    ty::Ref<ty::SceneObject> currentLevel;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void OnPrepareLevel();
    // The entry level `level` uses among `count` entries; -1 when there are none.
    static int EntryFor(int level, int count);
};
