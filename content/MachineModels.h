// MachineModels: the look of a production machine of each kind, built from the engine's primitive meshes —
// a fruit press whose plate strokes down into the tub, a mill whose wheel turns, a conveyor carrying the
// produce along a belt between turning rollers, a crate maker stamping crates, and a delivery van at its
// dock with parcels riding in. The moving parts move while the machine is shown (switched on).
//
// A machine stands on its origin, about 1.4 m wide along the course (z), 1 m deep (x) and up to 2 m tall,
// its front facing the course camera (−x). No colliders: nothing meets a machine.
#pragma once

#include "engine/math/Math.h"
#include "game/Economy/ProductionTypeSettings.h"

namespace ty {
class SceneObject;
}

namespace content {

enum class MachineLook { Press, Mill, Conveyor, CrateMaker, VanDock };

// Which look a kind of produce is made by.
MachineLook LookOf(KestroGames::ProductionType type);
// The colour of the kind's produce.
ty::Vec4 ProduceColour(KestroGames::ProductionType type);
// The name a player reads for the kind ("Red Apples").
const char* DisplayName(KestroGames::ProductionType type);

// One machine of `type` under `parent`, at `position` in the parent's frame.
ty::SceneObject& BuildMachineModel(KestroGames::ProductionType type, ty::SceneObject& parent,
                                   ty::Vec3 position);
// The padlock on its post that stands on a group still for sale.
ty::SceneObject& BuildPadlock(ty::SceneObject& parent, ty::Vec3 position);

}  // namespace content
