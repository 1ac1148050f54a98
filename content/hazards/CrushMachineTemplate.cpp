// "crushMachine" (2.3 across, 3.0 tall): a machine whose arrows draw a figure in at its top, down between
// two turning rollers and out of its mouth to the lower right. The root is the middle of its bottom. "Left
// wall" and "Right wall" are its housing (box colliders on the root) capped in dark steel; "Left roller"
// and "Right roller" turn against each other (looks only); "Waypoint 0" to "Waypoint 3" mark the way
// through (kCrushMachineWaypoints of them), drawn as strips and chevrons behind the course plane. The
// root's box trigger fills the space between the walls.
#include "content/HazardTemplates.h"

#include <array>

#include "content/HazardMeshes.h"
#include "content/HazardSounds.h"
#include "content/SpinningPart.h"
#include "content/hazards/TemplateParts.h"
#include "content/hazards/TrackParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/CrushMachine.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildCrushMachineTemplate() {
    SceneObject& root = NewHazard("Crush machine");
    AddHitSounds(root, HazardSounds::CrusherGrind());

    const float halfDepth = 0.4f, wallInner = 0.85f, wallOuter = 1.15f, wallTop = 2.3f;
    MaterialRef housing = Paint("crusher housing", {0.95f, 0.55f, 0.1f, 1.0f}, 0.4f);
    const std::array<HazardMeshes::Piece, 2> walls = {
        Block({-halfDepth, 0, -wallOuter}, {halfDepth, wallTop, -wallInner}),
        Block({-halfDepth, 0, wallInner}, {halfDepth, wallTop, wallOuter})};
    Shape("Left wall", root, walls[0].mesh, housing, walls[0].position);
    Shape("Right wall", root, walls[1].mesh, housing, walls[1].position);
    // Hazard stripes across the front of both walls, and a lip on each that opens the hopper.
    MaterialRef stripe = Paint("crusher stripe", {0.1f, 0.1f, 0.1f, 1.0f}, 0.2f);
    for (float z : {-0.5f * (wallInner + wallOuter), 0.5f * (wallInner + wallOuter)}) {
        for (int i = 0; i < 4; ++i)
            Shape("Stripe", root, Meshes::Box({0.02f, 0.08f, 0.38f}), stripe,
                  {-halfDepth - 0.01f, 0.35f + 0.5f * float(i), z}, {45.0f, 0, 0});
    }
    for (float z : {-0.5f * (wallInner + wallOuter), 0.5f * (wallInner + wallOuter)})
        Shape("Cap", root, Meshes::Box({2.0f * halfDepth + 0.04f, 0.12f, wallOuter - wallInner + 0.04f}),
              DarkSteel(), {0, wallTop - 0.06f, z});

    // The rollers turn inwards at their tops, as if they drew the figure in.
    const float rollerRadius = 0.3f, rollerZ = 0.52f, rollerY = 1.35f;
    MaterialRef steel = Steel();
    MaterialRef teeth = DarkSteel();
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? -rollerZ : rollerZ;
        SceneObject& roller = Part(side == 0 ? "Left roller" : "Right roller", root, {0, rollerY, z});
        roller.Add<SpinningPart>(Vec3(1, 0, 0), side == 0 ? -200.0f : 200.0f);
        Shape("Drum", roller, Meshes::Cylinder(rollerRadius, 2.0f * halfDepth - 0.1f), steel, Vec3(0.0f),
              kAlongX);
        // Three bars through the drum stick out as six teeth round its rim.
        for (int t = 0; t < 3; ++t)
            Shape("Teeth", roller,
                  Meshes::Box({2.0f * halfDepth - 0.12f, 0.08f, 2.0f * rollerRadius + 0.12f}), teeth,
                  Vec3(0.0f), {60.0f * float(t), 0, 0});
    }

    auto& machine = root.Add<KestroGames::Tumbleyard::CrushMachine>();
    const std::array<Vec3, HazardLayout::kCrushMachineWaypoints> path = {
        Vec3(0, 2.6f, 0), Vec3(0, rollerY, 0), Vec3(0, 0.3f, 0), Vec3(0, -0.3f, 0.9f)};
    LayTrack(root, machine, path);

    Box(root, {2.0f * halfDepth, 2.9f, 2.0f * wallInner}, {0, 1.25f, 0}).SetTrigger(true);
    for (const HazardMeshes::Piece& wall : walls)
        Solid(root, wall);
    Finish(root);
    Equip(machine);
    return root;
}

}  // namespace content
