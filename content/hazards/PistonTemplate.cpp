// "piston" (2.4 across, 1.4 tall): the root is the middle of the floor of the frame. "Frame" is a U of a base
// and two posts, solid as three boxes on the root; "Piston 1".."Piston 3" from left (-z) to
// right, each a kinematic RigidBody with a box collider on its head, resting in the base;
// "Target 1".."Target 3" are where each piston shoots to (kPistonStroke higher). The root's box trigger
// "push zone" covers the space between the posts above the base.
#include "content/HazardTemplates.h"

#include <array>
#include <iterator>

#include "content/HazardMeshes.h"
#include "content/HazardSounds.h"
#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/MoveUpDown.h"
#include "game/Course/ObstaclePartRelay.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildPistonTemplate() {
    SceneObject& root = NewHazard("Piston");
    AddHitSounds(root, HazardSounds::PistonHiss());

    const float baseTop = 0.6f, postTop = 1.5f, halfWidth = 1.2f, post = 0.2f;
    const std::array<HazardMeshes::Piece, 3> frameBlocks = {
        Block({-0.4f, 0, -halfWidth}, {0.4f, baseTop, halfWidth}),
        Block({-0.4f, baseTop, -halfWidth}, {0.4f, postTop, -halfWidth + post}),
        Block({-0.4f, baseTop, halfWidth - post}, {0.4f, postTop, halfWidth})};
    MeshRef frame = HazardMeshes::Merge("piston frame", {frameBlocks[0], frameBlocks[1], frameBlocks[2]});
    Shape("Frame", root, frame, Paint("piston frame blue", {0.2f, 0.45f, 0.85f, 1.0f}, 0.4f), Vec3(0.0f));
    MaterialRef yellow = Paint("piston caps", {1.0f, 0.8f, 0.1f, 1.0f}, 0.4f);
    for (int side = -1; side <= 1; side += 2) {
        // The caps sit on top of the posts' colliders.
        Pressable(Shape(side < 0 ? "Cap left" : "Cap right", root, Meshes::Box({0.86f, 0.1f, post + 0.06f}),
                        yellow, {0, postTop + 0.05f, float(side) * (halfWidth - 0.5f * post)}));
    }

    MaterialRef headPaint = Paint("piston head", {0.95f, 0.35f, 0.15f, 1.0f}, 0.5f);
    MaterialRef steel = Steel(), dark = DarkSteel();
    const float headThickness = 0.12f, stub = 0.15f, restY = baseTop + stub + 0.5f * headThickness,
                stroke = HazardLayout::kPistonStroke;
    static const char* kPistons[] = {"Piston 1", "Piston 2", "Piston 3"};
    static const char* kTargets[] = {"Target 1", "Target 2", "Target 3"};
    static_assert(std::size(kPistons) == HazardLayout::kPistonCount);
    auto& pistons = root.Add<KestroGames::Tumbleyard::MoveUpDown>();
    for (int i = 0; i < HazardLayout::kPistonCount; ++i) {
        const float z = -0.6f + 0.6f * float(i);
        SceneObject& piston = Part(kPistons[i], root, {0, restY, z});
        Kinematic(piston);
        piston.Add<KestroGames::Tumbleyard::ObstaclePartRelay>().obstacle = &pistons;
        pistons.movingObjects.emplace_back(&piston.GetTransform());
        Box(piston, {0.7f, headThickness, 0.5f});
        ForwardPresses(piston);
        Shape("Head", piston, Meshes::Box({0.7f, headThickness, 0.5f}), headPaint, Vec3(0.0f));
        // Long enough to reach down into the base when the piston is out.
        Shape("Rod", piston, Meshes::Cylinder(0.07f, stroke + stub), steel,
              {0, -0.5f * headThickness - 0.5f * (stroke + stub), 0});
        Shape("Sleeve", root, Meshes::Cylinder(0.13f, 0.04f), dark, {0, baseTop + 0.02f, z});
        pistons.targetPositions.emplace_back(&Part(kTargets[i], root, {0, restY + stroke, z}).GetTransform());
    }

    Box(root, {0.8f, postTop - baseTop, 2.0f * (halfWidth - post)}, {0, 0.5f * (baseTop + postTop), 0})
        .SetTrigger(true);
    for (const HazardMeshes::Piece& block : frameBlocks)
        Solid(root, block);
    Finish(root);
    Equip(pistons);
    return root;
}

}  // namespace content
