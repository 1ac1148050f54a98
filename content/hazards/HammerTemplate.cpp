// "hammer" (1.0 wide, 2.2 tall): the root is the pivot and turns as a whole about the world x axis; it
// carries the kinematic RigidBody. "Pivot" an axle along x at the root's origin; "Handle" a wooden shaft
// straight up from it (box collider); "Head" a mallet across the top, its faces towards ±z, centre
// kHammerHeadHeight above the pivot (capsule collider along z). At rest it stands upright; a swing by a
// negative angle about x brings the head down towards -z.
#include "content/HazardTemplates.h"

#include "content/HazardMeshes.h"
#include "content/hazards/TemplateParts.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/Hammer.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildHammerTemplate() {
    SceneObject& root = NewHazard("Hammer");
    AddHitSounds(root, ty::GameSounds::HitThud());
    Kinematic(root);

    MaterialRef steel = Steel();
    // The axle has no collider (the figure meets the handle and the head); a press on it still lands.
    Pressable(Shape("Pivot", root, Meshes::Cylinder(0.14f, 0.8f), DarkSteel(), Vec3(0.0f), kAlongX));
    SceneObject& bolt = Shape("Bolt", root, Meshes::Cylinder(0.07f, 0.84f), steel, Vec3(0.0f), kAlongX);
    bolt.GetTransform().SetLocalPosition({-0.01f, 0.0f, 0.0f});

    const float handleLength = 1.6f, handleBottom = 0.05f;
    SceneObject& handle = Shape("Handle", root, Meshes::Cylinder(0.085f, handleLength),
                                Paint("hammer handle wood", {0.8f, 0.55f, 0.3f, 1.0f}, 0.15f),
                                {0, handleBottom + 0.5f * handleLength, 0});
    Box(handle, {0.6f, handleLength, 0.18f});
    ForwardPresses(handle);

    const float headRadius = 0.32f, headLength = 0.8f;
    SceneObject& head = Part("Head", root, {0, HazardLayout::kHammerHeadHeight, 0});
    auto& headCollider = head.Add<ty::CapsuleCollider>();
    headCollider.SetAxis(ty::Axis::Z);
    headCollider.SetRadius(headRadius + 0.03f);
    headCollider.SetHeight(headLength + 0.3f);
    ForwardPresses(head);
    Shape("Mallet", head, Meshes::Cylinder(headRadius, headLength),
          Paint("hammer red", {0.9f, 0.18f, 0.16f, 1.0f}, 0.5f), Vec3(0.0f), kAlongZ);
    Shape("Band", head, Meshes::Cylinder(headRadius + 0.02f, 0.12f),
          Paint("hammer band", {1, 0.85f, 0.2f, 1}), Vec3(0.0f), kAlongZ);
    const float faceRadius = headRadius + 0.03f, faceLength = 0.15f, faceCentre = 0.5f * headLength + 0.07f;
    for (int side = -1; side <= 1; side += 2) {
        Shape(side < 0 ? "Face left" : "Face right", head, Meshes::Cylinder(faceRadius, faceLength), steel,
              {0, 0, float(side) * faceCentre}, kAlongZ);
    }
    // The capsule's round ends leave the rims of the faces outside it.
    Pressable(head, {2.0f * faceRadius, 2.0f * faceRadius, 2.0f * faceCentre + faceLength}, Vec3(0.0f));
    Finish(root);
    Equip(root.Add<KestroGames::Tumbleyard::Hammer>());
    return root;
}

}  // namespace content
