// "saw" (1.5 across): the root is the blade's centre. "Blade" the toothed disc in the yz plane, spinning
// about x on its own (SpinningPart; the look only); "Hub" its boss and "Motor" behind it (at +x). Static:
// the root's mesh collider is a disc of radius kSawColliderRadius, 0.6 deep along x.
#include "content/HazardTemplates.h"

#include <cmath>

#include "content/HazardMeshes.h"
#include "content/SpinningPart.h"
#include "content/hazards/TemplateParts.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/Saw.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildSawTemplate() {
    SceneObject& root = NewHazard("Saw");
    AddHitSounds(root, ty::GameSounds::SawWhirr());

    MaterialRef dark = DarkSteel();
    const MeshRef bladeMesh = HazardMeshes::SawBlade(0.76f, 0.6f, 20, 0.06f);
    SceneObject& blade =
        Shape("Blade", root, bladeMesh, Paint("saw blade", {0.86f, 0.88f, 0.92f, 1.0f}, 0.95f), Vec3(0.0f));
    blade.Add<SpinningPart>(Vec3(1, 0, 0), 300.0f);
    Shape("Blade face", blade, Meshes::Cylinder(0.5f, 0.08f, 40),
          Paint("saw face", {0.6f, 0.63f, 0.7f, 1}, 0.8f), Vec3(0.0f), kAlongX);
    // Slots in the face show the turning even where the teeth blur.
    for (int i = 0; i < 3; ++i) {
        const float a = glm::radians(120.0f * float(i));
        Shape("Slot mark", blade, Meshes::Box({0.1f, 0.07f, 0.2f}), dark,
              {0, 0.32f * std::sin(a), 0.32f * std::cos(a)}, {glm::degrees(a), 0, 0});
    }
    Shape("Hub", root, Meshes::Cylinder(0.17f, 0.14f), Paint("saw hub", {0.98f, 0.5f, 0.12f, 1}, 0.5f),
          {-0.02f, 0, 0}, kAlongX);
    Shape("Nut", root, Meshes::Cylinder(0.07f, 0.2f, 6), dark, {-0.03f, 0, 0}, kAlongX);
    Shape("Motor", root, Meshes::Cylinder(0.3f, 0.45f), Paint("saw motor", {0.98f, 0.5f, 0.12f, 1}, 0.4f),
          {0.3f, 0, 0}, kAlongX);

    // The teeth reach past the collider's disc, and while the saw is being placed only its smaller convex
    // copy stands in. The area is on the root, which holds still while the blade turns.
    const ty::Bounds bladeBounds = bladeMesh->ComputeBounds();
    Pressable(root, bladeBounds.Size(), bladeBounds.Center());

    auto& saw = root.Add<KestroGames::Tumbleyard::Saw>();
    saw.sphere = &root.GetTransform();
    // Still a triangle mesh, the saw's last component: the demo course is tuned to how the figure leaves
    // this hollow disc, and a solid cylinder sends it past the hazards further down in most runs.
    auto& disc = root.Add<ty::MeshCollider>();
    disc.SetMesh(HazardMeshes::Merge(
        "saw collider",
        {{Meshes::Cylinder(HazardLayout::kSawColliderRadius, 0.6f, 32), Vec3(0.0f), kAlongX}}));
    Finish(root);
    Equip(saw);
    return root;
}

}  // namespace content
