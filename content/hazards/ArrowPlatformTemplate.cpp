// "arrowPlatform" (2.0 long, 0.8 deep, kArrowPadHeight = 0.3 tall): the root is the middle of the pad's
// bottom. "Pad" is a blue block, a box collider on the root, with three yellow chevrons ("Arrow 0" to "Arrow
// 2") on its front face pointing along +z, the way the pad throws. The root's box trigger lies on the pad,
// 0.7 tall, and reaches down through it, so a press on the pad or an arrow reaches the hazard.
#include "content/HazardTemplates.h"

#include "content/HazardMeshes.h"
#include "content/HazardSounds.h"
#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/ArrowPlatform.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildArrowPlatformTemplate() {
    SceneObject& root = NewHazard("Arrow platform");
    AddHitSounds(root, HazardSounds::PadThump());

    const float halfLength = 1.0f, halfDepth = 0.4f, height = HazardLayout::kArrowPadHeight;
    const HazardMeshes::Piece pad =
        HazardMeshes::Block({-halfDepth, 0, -halfLength}, {halfDepth, height, halfLength});
    Shape("Pad", root, pad.mesh, Paint("arrow pad blue", {0.15f, 0.35f, 0.85f, 1.0f}, 0.5f), pad.position);
    Shape("Top", root, Meshes::Box({2.0f * halfDepth - 0.04f, 0.03f, 2.0f * halfLength - 0.04f}),
          Paint("arrow pad top", {0.55f, 0.75f, 1.0f, 1.0f}, 0.3f), {0, height + 0.015f, 0});

    auto& platform = root.Add<KestroGames::Tumbleyard::ArrowPlatform>();
    platform.forceDirection = Vec3(0, 0, 1);
    MaterialRef yellow = Paint("arrow yellow", {1.0f, 0.85f, 0.1f, 1.0f}, 0.2f);
    yellow->unlit = true;
    const ty::MeshRef chevron = ChevronMesh(0.17f, 0.06f, 0.02f);
    static const char* const kNames[] = {"Arrow 0", "Arrow 1", "Arrow 2"};
    for (int i = 0; i < 3; ++i)
        Chevron(kNames[i], root, chevron, yellow,
                {-halfDepth - 0.012f, 0.5f * height, -0.6f + 0.6f * float(i)}, 0.0f);

    const float reach = 0.7f;
    Box(root, {2.0f * halfDepth, reach + height, 2.0f * halfLength}, {0, 0.5f * (reach + height), 0})
        .SetTrigger(true);
    Solid(root, pad);
    Finish(root);
    Equip(platform);
    return root;
}

}  // namespace content
