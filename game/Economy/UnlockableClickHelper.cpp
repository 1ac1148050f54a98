/*
 * Finds the machine group a pressable object belongs to when it wakes, gives the object a press
 * area if needed, and passes presses on to the group's MouseDown.
 */
#include "game/Economy/UnlockableClickHelper.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/press/PressArea.h"
#include "game/Economy/MachineGroup.h"

namespace KestroGames {

void UnlockableClickHelper::OnWake() {
    if (!unlockable)
        unlockable = FindInParents<MachineGroup>();
    // Waking goes on after the warning, so the object still gets its press area.
    if (!unlockable)
        ty::Log::Warning(
            "UnlockableClickHelper on '{}' has no machine group above it; presses on it do nothing",
            GetObject().Name());
    ty::SceneObject& o = GetObject();
    if (!o.Get<ty::Collider>() && !o.Get<ty::PressArea>())
        o.Add<ty::PressArea>(areaSize, ty::Vec3(0.0f));
}

void UnlockableClickHelper::OnPressed() {
    if (unlockable)
        unlockable->MouseDown();
}

}  // namespace KestroGames
