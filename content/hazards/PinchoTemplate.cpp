// "pincho" (2.0 long, 0.8 deep, the spikes 0 to 0.9 tall): the root is the middle of the bottom. "Base" is
// a steel block 0.25 tall with a red band along its front, a box collider on the root. "Spike 0" to
// "Spike 6" stand in one row on the base, each a part at the base's top whose y scale the kind pulses
// (its cone points up from the part's origin). The root's box trigger covers every spike at its tallest,
// so a press on a spike reaches the hazard.
#include "content/HazardTemplates.h"

#include <iterator>

#include "content/HazardMeshes.h"
#include "content/HazardSounds.h"
#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/Pincho.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildPinchoTemplate() {
    SceneObject& root = NewHazard("Pincho");
    AddHitSounds(root, HazardSounds::SpikeJab());

    const float halfLength = 1.0f, halfDepth = 0.4f, baseTop = HazardLayout::kPinchoBaseTop;
    const HazardMeshes::Piece base =
        HazardMeshes::Block({-halfDepth, 0, -halfLength}, {halfDepth, baseTop, halfLength});
    Shape("Base", root, base.mesh, DarkSteel(), base.position);
    Shape("Warning band", root, Meshes::Box({0.02f, 0.08f, 2.0f * halfLength}),
          Paint("pincho band", {0.9f, 0.15f, 0.12f, 1.0f}, 0.3f), {-halfDepth - 0.01f, 0.5f * baseTop, 0});

    auto& pincho = root.Add<KestroGames::Tumbleyard::Pincho>();
    const float spikeHeight = HazardLayout::kPinchoSpikeHeight, spikeRadius = 0.13f;
    MaterialRef steel = Steel();
    MaterialRef tip = Paint("pincho tip", {0.85f, 0.2f, 0.15f, 1.0f}, 0.5f);
    const int spikes = HazardLayout::kPinchoSpikes;
    const float spacing = 2.0f * (halfLength - spikeRadius - 0.02f) / float(spikes - 1);
    static const char* const kNames[] = {"Spike 0", "Spike 1", "Spike 2", "Spike 3",
                                         "Spike 4", "Spike 5", "Spike 6"};
    static_assert(std::size(kNames) == size_t(HazardLayout::kPinchoSpikes));
    for (int i = 0; i < spikes; ++i) {
        SceneObject& spike =
            Part(kNames[i], root, {0, baseTop, -halfLength + spikeRadius + 0.02f + spacing * float(i)});
        SceneObject& cone =
            Shape("Cone", spike, Meshes::Cone(spikeRadius, spikeHeight), steel, {0, 0.5f * spikeHeight, 0});
        Shape("Tip", cone, Meshes::Cone(0.4f * spikeRadius, 0.4f * spikeHeight), tip,
              {0, 0.3f * spikeHeight, 0});
        pincho.pinchos.emplace_back(&spike.GetTransform());
    }

    const float reach = spikeHeight * KestroGames::Tumbleyard::Pincho::kPulseHeight;
    Box(root, {2.0f * halfDepth, reach, 2.0f * halfLength}, {0, baseTop + 0.5f * reach, 0}).SetTrigger(true);
    Solid(root, base);
    Finish(root);
    Equip(pincho);
    return root;
}

}  // namespace content
