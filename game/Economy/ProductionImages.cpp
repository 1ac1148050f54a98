/*
 * Keeps a single picture list alive across scenes and finds a machine kind's sprite in it.
 */
#include "game/Economy/ProductionImages.h"

#include "engine/core/SceneObject.h"

namespace KestroGames {

void ProductionImages::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

// The pointer leads into productionTypeSettings, so changing that list can leave it dangling.
const ty::Sprite* ProductionImages::GetSprite(ProductionType productionType) const {
    for (const Picture& picture : productionTypeSettings) {
        if (picture.type == productionType)
            return &picture.sprite;
    }
    return nullptr;
}

}  // namespace KestroGames
