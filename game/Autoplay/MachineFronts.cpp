/*
 * Walks the yard's groups and their direct children, flattens each press area it meets to a (y, z)
 * rectangle, and stops at the first that holds the place.
 */
#include "game/Autoplay/MachineFronts.h"

#include "engine/core/SceneObject.h"
#include "game/Economy/MachineGroup.h"
#include "game/Economy/MachineYard.h"
#include "game/Economy/ProductionManager.h"

namespace KestroGames::Autoplay {

bool InFrontOfAMachine(const ty::Vec3& place, float margin) {
    const ProductionManager* manager = ProductionManager::Instance.Get();
    const MachineYard* yard = manager ? manager->GetObject().Get<MachineYard>() : nullptr;
    // With no manager or yard, nothing counts as covered.
    if (!yard)
        return false;
    for (const ty::Ref<MachineGroup>& group : yard->groups) {
        if (!group)
            continue;
        for (ty::Transform* child : group->GetTransform().Children()) {
            const ty::PressArea* area = child->GetObject().Get<ty::PressArea>();
            if (!area)
                continue;
            const ty::Rect span = PressAreaSpan(
                *child, *area, [](const ty::Vec3& world) { return ty::Vec2(world.y, world.z); });
            // With margin 0.5, a span of y 0 to 2 accepts y from -0.5 to 2.5.
            if (WithinSpan(span, ty::Vec2(place.y, place.z), margin))
                return true;
        }
    }
    return false;
}

}  // namespace KestroGames::Autoplay
