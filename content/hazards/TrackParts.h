// TrackParts: the look shared by the hazards that steer the figure along waypoints (the arrow track and the
// crushing machine): the waypoints themselves, and a dark strip with a yellow chevron along each leg of the
// path, behind the course plane so the figure passes in front of them.
#pragma once

#include <span>

#include "engine/math/Math.h"

namespace ty {
class SceneObject;
}
namespace KestroGames::Tumbleyard {
class ArrowsCurve;
}

namespace content::hazard_parts {

// Adds one "Waypoint i" part per point (local to the root, in path order) to `curve.waypoints`, and the
// strips and chevrons between them.
void LayTrack(ty::SceneObject& root, KestroGames::Tumbleyard::ArrowsCurve& curve,
              std::span<const ty::Vec3> points);

}  // namespace content::hazard_parts
