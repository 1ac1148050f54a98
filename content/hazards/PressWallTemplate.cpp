// "pressWall" (2.6 across when open): the root is the middle between the plates. "Plate A" (left, -z) and
// "Plate B" (right, +z) are yellow rams, kinematic RigidBodies with box colliders, standing open at
// z = ∓kPressOpenHalfGap; their targets at ±distance along z (a distance of kPressClosingDistance brings
// their faces together). "Rail" underneath is the look only.
#include "content/HazardTemplates.h"

#include "content/HazardMeshes.h"
#include "content/HazardSounds.h"
#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/ObstaclePartRelay.h"
#include "game/Course/PressWall.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildPressWallTemplate() {
    SceneObject& root = NewHazard("Press wall");
    AddHitSounds(root, HazardSounds::PressClank());

    const float plateHeight = 1.6f, t = HazardLayout::kPressPlateThickness;
    MaterialRef steel = Steel(), dark = DarkSteel();
    MaterialRef yellow = Paint("press yellow", {1.0f, 0.8f, 0.1f, 1.0f}, 0.4f);
    MaterialRef black = Paint("press black", {0.12f, 0.12f, 0.14f, 1.0f}, 0.2f);
    Pressable(
        Shape("Rail", root, Meshes::Box({0.5f, 0.12f, 2.9f}), dark, {0, -0.5f * plateHeight - 0.06f, 0}));
    auto& press = root.Add<KestroGames::Tumbleyard::PressWall>();
    for (int side = -1; side <= 1; side += 2) {
        const float out = float(side);
        SceneObject& plate =
            Part(side < 0 ? "Plate A" : "Plate B", root, {0, 0, out * HazardLayout::kPressOpenHalfGap});
        (side < 0 ? press.leftWall : press.rightWall) = &Kinematic(plate);
        plate.Add<KestroGames::Tumbleyard::ObstaclePartRelay>().obstacle = &press;
        Box(plate, {0.8f, plateHeight, t});
        ForwardPresses(plate);
        Shape("Face", plate, Meshes::Box({0.8f, plateHeight, t}), yellow, Vec3(0.0f));
        // Black bands across the front edge: the warning paint of a crusher.
        for (int i = 0; i < 4; ++i) {
            Shape("Band", plate, Meshes::Box({0.02f, 0.14f, t + 0.01f}), black,
                  {-0.41f, -0.55f + 0.37f * float(i), 0}, {40.0f * out, 0, 0});
        }
        // The ram and its rod stand behind the face, beside its collider; they ride on the plate's body.
        Pressable(
            Shape("Ram", plate, Meshes::Box({0.6f, 0.9f, 0.3f}), dark, {0, 0, out * (0.5f * t + 0.15f)}));
        Pressable(Shape("Rod", plate, Meshes::Cylinder(0.09f, 0.3f), steel, {0, 0, out * (0.5f * t + 0.45f)},
                        kAlongZ));
    }
    press.distance = HazardLayout::kPressClosingDistance;
    Finish(root);
    Equip(press);
    return root;
}

}  // namespace content
