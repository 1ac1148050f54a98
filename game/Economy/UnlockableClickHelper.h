// UnlockableClickHelper: makes a part of a machine group pressable — a press on its object opens the
// group's menu. The press is the group's alone: the press router hands it to this object only, so it never
// starts a hazard drag or reaches the figure, and the outside-press detector lets it pass.
//
// Configuration: `unlockable`, found among the object's parents (or on the object) when it wakes if left
// empty. An object with neither a collider nor a press area gets a press area of `areaSize` around its
// origin (a press area, so the machines never take part in the physics).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace KestroGames {

class MachineGroup;

class UnlockableClickHelper : public ty::Component {
  public:
    ty::Ref<MachineGroup> unlockable;
    ty::Vec3 areaSize{1.0f};

    void OnWake() override;
    void OnPressed() override;
};

}  // namespace KestroGames
