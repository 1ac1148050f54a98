// "bomb" (0.9 across, 1.3 tall with its fuse): the root is the ball's centre. "Ball" is the black bomb
// with a "Shine" on it, "Cap" the fuse's collar on top, "Fuse" the cord leaning right, and "Spark" at its
// tip the lit end (a glowing ball with looping sparks). Colliders, all on the root: the ball's sphere and
// a box around the collar and fuse, so a touch on either sets it off and a press on either picks it up.
#include "content/HazardTemplates.h"

#include "content/HazardSounds.h"
#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleEffect.h"
#include "game/Course/Bomb.h"

namespace content {

using namespace hazard_parts;

namespace {

ty::ParticleSettings FuseSparks() {
    ty::ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.ratePerSecond = 30.0f;
    s.bursts = {};
    s.lifetimeMin = 0.15f;
    s.lifetimeMax = 0.35f;
    s.speedMin = 0.8f;
    s.speedMax = 2.2f;
    s.gravity = 0.5f;
    s.sizeStart = 0.07f;
    s.sizeEnd = 0.0f;
    s.colorStart = Vec4(1.0f, 0.95f, 0.5f, 1.0f);
    s.colorEnd = Vec4(1.0f, 0.4f, 0.05f, 0.0f);
    s.coneAngle = 70.0f;
    s.maxParticles = 16;
    s.seed = 501;
    return s;
}

}  // namespace

SceneObject& BuildBombTemplate() {
    SceneObject& root = NewHazard("Bomb");
    AddHitSounds(root, HazardSounds::BombBlast());
    auto& bomb = root.Add<KestroGames::Tumbleyard::Bomb>();

    const float r = HazardLayout::kBombRadius;
    Shape("Ball", root, Meshes::Sphere(r, 28, 18), Paint("bomb black", {0.1f, 0.1f, 0.13f, 1.0f}, 0.8f),
          Vec3(0.0f));
    Shape("Shine", root, Meshes::Sphere(0.09f, 12, 8), Paint("bomb shine", {0.75f, 0.78f, 0.85f, 1}, 0.9f),
          {-0.32f, 0.2f, -0.18f});
    Pressable(Shape("Cap", root, Meshes::Cylinder(0.13f, 0.14f), DarkSteel(), {0, r + 0.03f, 0}));
    const float lean = 25.0f;  // turned about x: the top of the cord leans towards +z
    SceneObject& fuse = Shape("Fuse", root, Meshes::Cylinder(0.03f, 0.34f),
                              Paint("bomb fuse", {0.82f, 0.7f, 0.48f, 1.0f}, 0.1f), {0, r + 0.22f, 0.07f},
                              {lean, 0.0f, 0.0f});
    MaterialRef glow = Paint("bomb spark", {1.0f, 0.75f, 0.2f, 1.0f});
    glow->unlit = true;
    SceneObject& spark = Shape("Spark", fuse, Meshes::Sphere(0.06f, 10, 6), glow, {0, 0.18f, 0});
    spark.Add<ty::ParticleEffect>(FuseSparks());

    root.Add<ty::SphereCollider>().SetRadius(r);
    Box(root, {0.3f, 0.5f, 0.34f}, {0, r + 0.2f, 0.08f});
    Finish(root);
    Equip(bomb);
    return root;
}

}  // namespace content
