// "arrowsCurve" (3.6 across, 3.4 tall): a track of arrows that takes a figure falling in at its top left,
// bends it down a quarter circle and throws it out to the right along the bottom. The root is the lowest
// point of the bend. "Waypoint 0" to "Waypoint 5" mark the path (kArrowsCurveWaypoints of them); each leg
// between two is drawn as a dark strip with a yellow chevron behind the course plane. Two box triggers on
// the root cover the path in an L (the falling leg, and the bend and its run out) and every strip and arrow,
// so a press on the track reaches the hazard; "Rail" under the run out is a box collider on the root.
#include "content/HazardTemplates.h"

#include <array>
#include <cmath>

#include "content/HazardMeshes.h"
#include "content/HazardSounds.h"
#include "content/hazards/TemplateParts.h"
#include "content/hazards/TrackParts.h"
#include "engine/core/SceneObject.h"
#include "game/Course/ArrowsCurve.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildArrowsCurveTemplate() {
    SceneObject& root = NewHazard("Arrows curve");
    AddHitSounds(root, HazardSounds::ArrowWhoosh());

    auto& curve = root.Add<KestroGames::Tumbleyard::ArrowsCurve>();
    // A quarter circle of radius 1.6 about (0, 1.6, 0), from its left end down to its bottom, with a lead
    // in from above and a run out to the right.
    const float r = 1.6f;
    auto onBend = [r](float degrees) {
        const float a = degrees * 0.0174532925f;
        return Vec3(0, r + r * std::sin(a), r * std::cos(a));
    };
    const std::array<Vec3, HazardLayout::kArrowsCurveWaypoints> path = {
        Vec3(0, 2.5f, -r), onBend(180.0f), onBend(210.0f), onBend(240.0f), onBend(270.0f), Vec3(0, 0, 1.5f)};
    LayTrack(root, curve, path);

    // A steel rail under the run out that the figure rolls along as it leaves.
    const HazardMeshes::Piece rail = HazardMeshes::Block({-0.4f, -0.45f, -0.6f}, {0.4f, -0.3f, 2.1f});
    Shape("Rail", root, rail.mesh, DarkSteel(), rail.position);

    const float depth = 0.8f;
    Box(root, {depth, 2.3f, 1.2f}, {0, 1.75f, -r}).SetTrigger(true);
    Box(root, {depth, 1.1f, 4.2f}, {0, 0.05f, -0.1f}).SetTrigger(true);
    Solid(root, rail);
    Finish(root);
    Equip(curve);
    return root;
}

}  // namespace content
