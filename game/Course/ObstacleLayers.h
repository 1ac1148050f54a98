// ObstacleLayers: the names of the course layers a hazard moves between or tests against, and the one
// mask test they share. Used by the hazard base and its edit-look and placement-error helpers.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/SceneObject.h"

namespace KestroGames::Tumbleyard::ObstacleLayers {

inline constexpr std::string_view kRagdoll = "Ragdoll";
inline constexpr std::string_view kObstacle = "Obstacle";
inline constexpr std::string_view kGround = "Ground";
inline constexpr std::string_view kIgnoreRagdoll = "IgnoreRagdoll";
inline constexpr std::string_view kInverseIgnoreRagdoll = "InverseIgnoreRagdoll";

// True when the object's layer is one of the mask's.
inline bool OnLayerOf(const ty::SceneObject& object, uint32_t mask) {
    return (mask & (1u << (object.Layer() & 31))) != 0;
}

}  // namespace KestroGames::Tumbleyard::ObstacleLayers
