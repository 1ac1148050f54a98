#include "content/CourseProduction.h"

#include <memory>

#include "content/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/Economy/ProductionCatalogue.h"
#include "game/Economy/ProductionStore.h"

namespace content {

CourseProduction BuildCourseProduction(ty::Transform& root, KestroGames::Player& player) {
    ty::SceneObject& object = ty::SceneObject::Create("Production", &root);
    auto& manager = object.Add<KestroGames::ProductionManager>();
    manager.unlockables = KestroGames::ProductionCatalogue::Load(GameDataFile("production.json"));
    manager.ownedStore = std::make_shared<KestroGames::ProductionStore>(ty::Settings(), player.GetLevel());
    manager.store = manager.ownedStore.get();
    manager.SetUp();
    return {.manager = &manager};
}

}  // namespace content
