#include "game/Autoplay/MachineFronts.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/press/PressArea.h"
#include "game/Economy/MachineGroup.h"
#include "game/Economy/MachineYard.h"
#include "game/Economy/ProductionManager.h"

namespace KestroGames::Autoplay {

namespace {

bool InFrontOfArea(const ty::Transform& transform, const ty::PressArea& area, const ty::Vec3& place,
                   float margin) {
    const ty::Vec3 half = 0.5f * area.Size();
    ty::Vec2 min(1e9f), max(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const ty::Vec3 local =
            area.Center() + ty::Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                     corner & 4 ? half.z : -half.z);
        const ty::Vec3 world = transform.PointToWorld(local);
        min = glm::min(min, ty::Vec2(world.y, world.z));
        max = glm::max(max, ty::Vec2(world.y, world.z));
    }
    return place.y >= min.x - margin && place.y <= max.x + margin && place.z >= min.y - margin &&
           place.z <= max.y + margin;
}

}  // namespace

bool InFrontOfAMachine(const ty::Vec3& place, float margin) {
    const ProductionManager* manager = ProductionManager::Instance.Get();
    const MachineYard* yard = manager ? manager->GetObject().Get<MachineYard>() : nullptr;
    if (!yard)
        return false;
    for (const ty::Ref<MachineGroup>& group : yard->groups) {
        if (!group)
            continue;
        for (ty::Transform* child : group->GetTransform().Children()) {
            if (const ty::PressArea* area = child->GetObject().Get<ty::PressArea>();
                area && InFrontOfArea(*child, *area, place, margin))
                return true;
        }
    }
    return false;
}

}  // namespace KestroGames::Autoplay
