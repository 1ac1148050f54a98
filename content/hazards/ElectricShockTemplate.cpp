// "electricShock" (2.3 across, 2.2 tall): the root is the ground between the two posts. "Post L" and
// "Post R" stand at z = ∓kShockPostZ with an "Emitter" ball near the top and the bottom of each; between
// them the "Field" glows (a pale sheet) with the "Band" (a brighter strip) from kShockBandBottom to
// kShockBandTop, and two "Arc"s crackle across it (CracklingArc). Markers: "Band bottom" and "Band top"
// (minY, maxY), "Middle" (minZ, the line the drag turns about) and "Right end" (maxZ). "Sparks 1..3" are
// the shock's bursts, used in turn. Colliders, all on the root: a box per post, and the box trigger of
// the field between them.
#include "content/HazardTemplates.h"

#include <array>

#include "content/CracklingArc.h"
#include "content/HazardSounds.h"
#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleEffect.h"
#include "game/Course/ElectricShock.h"

namespace content {

using namespace hazard_parts;

namespace {

ty::ParticleSettings SparkBurst() {
    ty::ParticleSettings s;
    s.duration = 0.3f;
    s.bursts = {ty::ParticleBurst{0.0f, 40}};
    s.lifetimeMin = 0.2f;
    s.lifetimeMax = 0.5f;
    s.speedMin = 2.0f;
    s.speedMax = 6.0f;
    s.gravity = 0.6f;
    s.drag = 3.0f;
    s.sizeStart = 0.12f;
    s.sizeEnd = 0.0f;
    s.colorStart = Vec4(0.9f, 0.97f, 1.0f, 1.0f);
    s.colorEnd = Vec4(0.3f, 0.6f, 1.0f, 0.0f);
    s.coneAngle = 180.0f;
    s.maxParticles = 48;
    return s;
}

// A steady fizz at each emitter, so the field reads as live even when nobody touches it.
ty::ParticleSettings EmitterFizz() {
    ty::ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.ratePerSecond = 14.0f;
    s.bursts = {};
    s.lifetimeMin = 0.1f;
    s.lifetimeMax = 0.25f;
    s.speedMin = 0.8f;
    s.speedMax = 2.0f;
    s.gravity = 0.0f;
    s.sizeStart = 0.08f;
    s.sizeEnd = 0.0f;
    s.colorStart = Vec4(0.85f, 0.95f, 1.0f, 1.0f);
    s.colorEnd = Vec4(0.4f, 0.7f, 1.0f, 0.0f);
    s.coneAngle = 180.0f;
    s.maxParticles = 12;
    return s;
}

}  // namespace

SceneObject& BuildElectricShockTemplate() {
    SceneObject& root = NewHazard("Electric shock");
    AddHitSounds(root, HazardSounds::ShockZap());
    auto& shock = root.Add<KestroGames::Tumbleyard::ElectricShock>();

    const float postZ = HazardLayout::kShockPostZ, postHeight = 2.2f, postHalf = 0.12f, depth = 0.6f;
    const float fieldBottom = HazardLayout::kShockFieldBottom, fieldTop = HazardLayout::kShockFieldTop;
    const float bandBottom = HazardLayout::kShockBandBottom, bandTop = HazardLayout::kShockBandTop;
    MaterialRef post = Paint("shock post", {0.22f, 0.24f, 0.3f, 1.0f}, 0.5f);
    MaterialRef warning = Paint("shock warning", {1.0f, 0.82f, 0.1f, 1.0f}, 0.3f);
    MaterialRef emitter = Paint("shock emitter", {0.7f, 0.9f, 1.0f, 1.0f});
    emitter->unlit = true;
    const std::array<std::pair<const char*, float>, 2> posts{{{"Post L", -postZ}, {"Post R", postZ}}};
    uint64_t fizzSeed = 301;
    for (const auto& [name, z] : posts) {
        SceneObject& p = Shape(name, root, Meshes::Box({depth, postHeight, 2.0f * postHalf}), post,
                               {0, 0.5f * postHeight, z});
        // Cap and foot stand out of the post's collider: press areas make them handles too.
        Pressable(Shape("Cap", p, Meshes::Box({depth + 0.04f, 0.14f, 2.0f * postHalf + 0.04f}), warning,
                        {0, 0.5f * postHeight - 0.07f, 0}));
        Pressable(Shape("Foot", p, Meshes::Box({depth + 0.1f, 0.1f, 2.0f * postHalf + 0.16f}), warning,
                        {0, -0.5f * postHeight + 0.05f, 0}));
        for (float y : {fieldBottom + 0.25f, fieldTop - 0.25f, 0.5f * (bandBottom + bandTop)}) {
            const float inward = z < 0.0f ? postHalf : -postHalf;
            SceneObject& ball = Shape("Emitter", p, Meshes::Sphere(0.09f, 12, 8), emitter,
                                      {-0.1f, y - 0.5f * postHeight, inward});
            ty::ParticleSettings fizz = EmitterFizz();
            fizz.seed = fizzSeed++;
            ball.Add<ty::ParticleEffect>(fizz);
        }
        Box(root, {depth, postHeight, 2.0f * postHalf + 0.04f}, {0, 0.5f * postHeight, z});
    }

    const float inner = postZ - postHalf;
    Shape("Field", root, Meshes::Box({0.04f, fieldTop - fieldBottom, 2.0f * inner}),
          Paint("shock field", {0.45f, 0.7f, 1.0f, 0.22f}, 0.0f), {0, 0.5f * (fieldTop + fieldBottom), 0});
    Shape("Band", root, Meshes::Box({0.05f, bandTop - bandBottom, 2.0f * inner}),
          Paint("shock band", {0.55f, 0.85f, 1.0f, 0.4f}, 0.0f), {-0.01f, 0.5f * (bandTop + bandBottom), 0});
    uint64_t arcSeed = 7;
    for (float y : {bandBottom + 0.15f, bandTop - 0.15f}) {
        SceneObject& arc = Part("Arc", root, {-0.05f, y, 0});
        auto& line = arc.Add<ty::LineRenderer>();
        line.width = 0.05f;
        line.color = Vec4(0.85f, 0.95f, 1.0f, 1.0f);
        auto& crackle = arc.Add<CracklingArc>();
        crackle.from = Vec3(0, 0, -inner);
        crackle.to = Vec3(0, 0, inner);
        crackle.seed = arcSeed++;
    }

    shock.minY = &Part("Band bottom", root, {0, bandBottom, 0}).GetTransform();
    shock.maxY = &Part("Band top", root, {0, bandTop, 0}).GetTransform();
    shock.minZ = &Part("Middle", root, {0, 0.5f * (bandTop + bandBottom), 0}).GetTransform();
    shock.maxZ = &Part("Right end", root, {0, 0.5f * (bandTop + bandBottom), inner}).GetTransform();
    for (const char* name : {"Sparks 1", "Sparks 2", "Sparks 3"}) {
        SceneObject& sparks = Part(name, root, {-0.2f, 0.5f * (bandTop + bandBottom), 0});
        ty::ParticleSettings burst = SparkBurst();
        burst.seed = 311 + uint64_t(shock.particles.size());
        auto& effect = sparks.Add<ty::ParticleEffect>(burst);
        effect.playOnEnable = false;
        shock.particles.emplace_back(&effect);
    }

    Box(root, {0.8f, fieldTop - fieldBottom, 2.0f * inner}, {0, 0.5f * (fieldTop + fieldBottom), 0})
        .SetTrigger(true);
    Finish(root);
    Equip(shock);
    return root;
}

}  // namespace content
