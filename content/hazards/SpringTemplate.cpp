// "spring" (1.3 across, 1.0 tall at rest): the root's origin is kSpringRestTop's frame: "Top plate" rests at
// kSpringRestTop and reaches kSpringExtendedTop fully extended (a kinematic RigidBody with a box
// collider); "Coil" is a SkinnedMeshRenderer whose blend shape 1 ("Stretch") at weight 100 draws the
// coil up to the extended plate (weight 0 fits the resting plate); "Base" (box collider on the root)
// sits below the origin.
#include "content/HazardTemplates.h"

#include "content/HazardMeshes.h"
#include "content/hazards/TemplateParts.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/ObstaclePartRelay.h"
#include "game/Course/Spring.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildSpringTemplate() {
    SceneObject& root = NewHazard("Spring");
    AddHitSounds(root, ty::GameSounds::SpringBoing());

    const Vec3 rest = HazardLayout::SpringRestTop(), extended = HazardLayout::SpringExtendedTop();
    const float plateHalf = 0.05f, baseTop = -0.6f, baseThickness = 0.12f;
    const Vec3 baseCentre{0, baseTop - 0.5f * baseThickness, 0};
    Shape("Base", root, Meshes::Box({0.8f, baseThickness, 1.2f}), DarkSteel(), baseCentre);
    Box(root, {0.8f, baseThickness, 1.2f}, baseCentre);

    // The coil reaches from the base to the plate's underside, at rest and, through "Stretch", extended.
    const float restHeight = rest.y - plateHalf - baseTop, extendedHeight = extended.y - plateHalf - baseTop;
    auto& spring = root.Add<KestroGames::Tumbleyard::Spring>();
    spring.topTargetPos = extended;
    SceneObject& coil = Part("Coil", root, {rest.x, baseTop, rest.z});
    spring.springMesh = &coil.Add<ty::SkinnedMeshRenderer>(
        Meshes::CoilSpring(0.36f, 0.05f, restHeight, 6.0f, 0.15f, extendedHeight),
        Paint("spring coil", {0.82f, 0.84f, 0.9f, 1.0f}, 0.9f));
    // Around the coil at rest: stretched, its upper turns rise above the area.
    Pressable(coil);

    SceneObject& top = Part("Top plate", root, rest);
    spring.topRb = &Kinematic(top);
    top.Add<KestroGames::Tumbleyard::ObstaclePartRelay>().obstacle = &spring;
    Box(top, {0.8f, 2.0f * plateHalf, 1.3f});
    ForwardPresses(top);
    Shape("Plate", top, Meshes::Box({0.8f, 2.0f * plateHalf, 1.3f}),
          Paint("spring plate green", {0.25f, 0.8f, 0.35f, 1.0f}, 0.4f), Vec3(0.0f));
    Pressable(Shape("Pad", top, Meshes::Box({0.7f, 0.05f, 1.15f}),
                    Paint("spring pad", {0.6f, 0.95f, 0.55f, 1}, 0.2f), {0, plateHalf + 0.025f, 0}));
    Finish(root);
    Equip(spring);
    return root;
}

}  // namespace content
