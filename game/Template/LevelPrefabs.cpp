/*
 * Swaps the level content when the game manager announces a new level. Waking copies the
 * configured entries into a working list, enabling subscribes, and the handler turns the player's
 * level into an index, destroys the old copy and clones the new one. The reference kept between
 * events tells the next one what to remove.
 */
#include "game/Template/LevelPrefabs.h"

#include "engine/core/Log.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/GameManager.h"

void LevelPrefabs::OnWake() {
    if (!Instance)
        Instance = this;
    debug = false;
    m = int(levelPrefabs.size());
    useInGamePrefabs = levelPrefabs;
}

void LevelPrefabs::OnEnabled() {
    // Never subscribed twice, however often it is enabled.
    GameManager::OnPrepareLevel.Remove(this);
    GameManager::OnPrepareLevel.Add(this, [this] { OnPrepareLevel(); });
}

void LevelPrefabs::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

int LevelPrefabs::EntryFor(int level, int count) {
    if (count <= 0)
        return -1;
    // Levels count from 1; a level below that (a fresh profile's 0) is treated as the first.
    const int fromFirst = level < 1 ? 0 : level - 1;
    // Wraps round the list: with 3 entries, level 3 gives 2 % 3 = 2 and level 4 gives 3 % 3 = 0.
    return fromFirst % count;
}

void LevelPrefabs::OnPrepareLevel() {
    if (useInGamePrefabs.empty() || debug)
        return;
    if (!player)
        player = KestroGames::Player::Instance;
    const int level = player ? player->level : 1;
    if (!player)
        ty::Log::Warning("LevelPrefabs '{}': no Player in the scene; level 1's content is placed",
                         GetObject().Name());
    x = EntryFor(level, int(useInGamePrefabs.size()));
    if (currentLevel)
        ty::Destroy(*currentLevel);
    // Cleared before the prefab check, so an entry without a prefab leaves no reference to the
    // destroyed copy.
    currentLevel = nullptr;
    const ty::Ref<ty::SceneObject>& prefab = useInGamePrefabs[size_t(x)].levelPrefab;
    if (!prefab)
        return;
    ty::SceneObject& copy = ty::Clone(*prefab, lvlParent ? lvlParent.Get() : nullptr);
    copy.SetActive(true);
    currentLevel = &copy;
}
