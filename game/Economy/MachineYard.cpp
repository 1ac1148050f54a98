/*
 * Switches each group's scene object on or off by the manager's visible flag, again after each
 * purchase announced while the yard is enabled.
 */
#include "game/Economy/MachineYard.h"

#include "engine/core/SceneObject.h"
#include "game/Economy/MachineGroup.h"

namespace KestroGames {

void MachineYard::OnEnabled() {
    MachineGroup::OnUnlockableUnlocked.Add(this, [this](MachineGroup*) { ShowGroups(); });
}

void MachineYard::OnDisabled() {
    MachineGroup::OnUnlockableUnlocked.Remove(this);
}

void MachineYard::ShowGroups() {
    if (!manager)
        return;
    for (const ty::Ref<MachineGroup>& group : groups) {
        if (!group)
            continue;
        // Null without a manager or valid index, which hides the group.
        const Unlockable* numbers = group->Group();
        group->GetObject().SetActive(numbers && numbers->visible);
    }
}

}  // namespace KestroGames
