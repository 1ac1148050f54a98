// CourseMachines: the course's production machines as they stand — a yard behind the course plane, right
// and left of the ramps at floor level (out of the figure's way and out of the plane hazards are placed
// on), one group of machines of its kind per slot, each group with its lock sign, its "can be paid" marker
// and its in-world menu on a world canvas in front of the plane; the press-outside detector that closes
// the menus; and the pictures of the machine kinds.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace ty {
class SceneObject;
}
namespace KestroGames {
class MachineGroup;
class Player;
class ProductionManager;
}  // namespace KestroGames

namespace content {

struct CourseMachineLayout {
    // Machines stand this far behind the course plane (x); the menus this far in front of it.
    static constexpr float kYardDepth = 2.0f;
    static constexpr float kMenuDepth = -1.3f;
    // Machines of a group stand this far apart along the course.
    static constexpr float kMachineSpacing = 1.6f;
    static constexpr ty::Vec2 kMenuSize{380.0f, 250.0f};  // canvas units, 100 to the metre
    static constexpr float kMenuHeight = 3.6f;            // the menu's centre above the floor
    // Where group i stands along the course (z of its middle): right of the ramps, then left, in turn.
    static float GroupCentre(size_t group);
    // The groups' menus and price tags stand in the world, behind the screen's interface: they draw below
    // the HUD (sort order 0), which takes a press where both lie, and above the press-outside catcher.
    static constexpr int kWorldPanelSortOrder = -1;
    static constexpr int kMenuCloserSortOrder = -2;
};

struct CourseMachines {
    std::vector<KestroGames::MachineGroup*> groups;
};

// The groups of `manager` (already set up) under `productionObject`.
CourseMachines BuildCourseMachines(ty::SceneObject& productionObject, KestroGames::ProductionManager& manager,
                                   KestroGames::Player& player);

}  // namespace content
