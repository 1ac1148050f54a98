/*
 * Loads one course's machine groups, links them to the player's saved purchases, then builds the
 * machines from the manager once it is set up.
 */
#include "content/CourseProduction.h"

#include <memory>

#include "content/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/Economy/ProductionCatalogue.h"
#include "game/Economy/ProductionStore.h"

namespace content {

CourseProduction BuildCourseProduction(ty::Transform& root, KestroGames::Player& player, int course) {
    ty::SceneObject& object = ty::SceneObject::Create("Production", &root);
    auto& manager = object.Add<KestroGames::ProductionManager>();
    manager.unlockables = KestroGames::ProductionCatalogue::Load(GameDataFile("production.json"), course);
    manager.ownedStore = std::make_shared<KestroGames::ProductionStore>(ty::Settings(), player.GetLevel());
    // This plain pointer does not keep the store alive; ownedStore does, so whoever replaces
    // ownedStore must set this again.
    manager.store = manager.ownedStore.get();
    // Once here, at the start: the machines, their levels and switches as the player left them.
    manager.SetUp();
    // Holds only a pointer to the component on the Production object, not ownership.
    CourseProduction production{.manager = &manager};
    production.machines = BuildCourseMachines(object, manager, player);
    return production;
}

}  // namespace content
