// "flameThrower" (2.9 along z, 1.0 tall): the root is the middle of the nozzle's mouth level, under the
// flame's axis. "Tank" (a red fuel tank on "Stand" legs) sits at -z, "Nozzle" points along +z with its
// mouth at kFlameStartZ; "Flame" is the flame's frame (its up axis looks along +z: the windField) and
// carries the looping fire particles, with the "Pilot" light at the mouth. Colliders, all on the root:
// boxes for the tank and the nozzle, and the flame's box trigger from the mouth to kFlameLength beyond.
#include "content/HazardTemplates.h"

#include "content/HazardSounds.h"
#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleEffect.h"
#include "game/Course/FlameThrower.h"

namespace content {

using namespace hazard_parts;

namespace {

// Fire that leaves the mouth in a narrow cone, grows, reddens and fades before the trigger's far end.
ty::ParticleSettings Fire() {
    ty::ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.ratePerSecond = 90.0f;
    s.bursts = {};
    s.lifetimeMin = 0.4f;
    s.lifetimeMax = 0.55f;
    s.speedMin = 4.0f;
    s.speedMax = 5.5f;
    s.gravity = -0.15f;  // hot air rises
    s.drag = 0.6f;
    s.sizeStart = 0.18f;
    s.sizeEnd = 0.75f;
    s.colorStart = Vec4(1.0f, 0.9f, 0.35f, 1.0f);
    s.colorEnd = Vec4(0.9f, 0.15f, 0.02f, 0.0f);
    s.coneAngle = 9.0f;
    s.emitRadius = 0.05f;
    s.maxParticles = 72;
    s.seed = 401;
    return s;
}

}  // namespace

SceneObject& BuildFlameThrowerTemplate() {
    SceneObject& root = NewHazard("Flame thrower");
    AddHitSounds(root, HazardSounds::FlameWhoosh());
    auto& flame = root.Add<KestroGames::Tumbleyard::FlameThrower>();

    const float mouth = HazardLayout::kFlameStartZ, length = HazardLayout::kFlameLength,
                half = HazardLayout::kFlameHalfHeight;
    MaterialRef red = Paint("flame tank", {0.85f, 0.16f, 0.12f, 1.0f}, 0.6f);
    MaterialRef dark = DarkSteel();
    // The tank: a capsule lying along z, on two legs, with a valve wheel on top.
    const Vec3 tankAt{0.0f, 0.0f, -0.9f};
    Shape("Tank", root, Meshes::Capsule(0.32f, 1.1f), red, tankAt, kAlongZ);
    Shape("Stand", root, Meshes::Box({0.5f, 0.45f, 0.8f}), dark, tankAt + Vec3(0, -0.45f, 0));
    Shape("Valve", root, Meshes::Torus(0.12f, 0.03f), Steel(), tankAt + Vec3(0, 0.42f, 0));
    // The nozzle: a steel barrel from the tank to the mouth, its rim dark.
    const float barrelStart = -0.4f;
    Shape("Nozzle", root, Meshes::Cylinder(0.13f, mouth - barrelStart), Steel(),
          {0, 0, 0.5f * (mouth + barrelStart)}, kAlongZ);
    Shape("Mouth", root, Meshes::Cylinder(0.17f, 0.08f), dark, {0, 0, mouth - 0.04f}, kAlongZ);

    SceneObject& fire = Part("Flame", root, {0, 0, mouth}, {90.0f, 0.0f, 0.0f});
    fire.Add<ty::ParticleEffect>(Fire());
    flame.windField = &fire.GetTransform();
    MaterialRef pilot = Paint("flame pilot", {0.4f, 0.7f, 1.0f, 1.0f});
    pilot->unlit = true;
    Shape("Pilot", root, Meshes::Sphere(0.06f, 12, 8), pilot, {-0.12f, -0.12f, mouth + 0.02f});

    // The tank's box reaches from the stand's foot to the valve on top.
    Box(root, {0.64f, 1.15f, 1.1f + 0.64f}, tankAt + Vec3(0, -0.105f, 0));
    Box(root, {0.34f, 0.34f, mouth - barrelStart}, {0, 0, 0.5f * (mouth + barrelStart)});
    Box(root, {0.8f, 2.0f * half, length}, {0, 0, mouth + 0.5f * length}).SetTrigger(true);
    Finish(root);
    Equip(flame);
    return root;
}

}  // namespace content
