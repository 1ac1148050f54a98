// StillPartsFilter: the broad-phase rule between the still parts of two different machines (Assembly).
// A still part is a collider that no simulation moves: static, or riding on a kinematic body. Two still
// parts can never push each other, so their contacts only ever serve someone who reads them (a machine
// turning back where it meets another, a machine being placed). A machine that reads none says so
// (`Assembly::SetMeetsOtherMachines(false)`); when both machines of a pair say so, their still parts
// never become a pair. Bodies the simulation moves, and colliders of no machine, meet them as before.
// Engine-internal: the physics world's pair filter asks it. Depends on nothing.
#pragma once

#include <cstdint>

namespace ty::StillParts {

// Set in an assembly's id while the machine meets no other machine's still parts, so the filter needs no
// look-up of the machine itself.
inline constexpr uint32_t kKeepsApart = 1u << 31;

// `a`, `b`: the assembly ids of two still colliders of different machines (0: of no machine).
inline bool Meet(uint32_t a, uint32_t b) {
    return (a & kKeepsApart) == 0 || (b & kKeepsApart) == 0;
}

}  // namespace ty::StillParts
