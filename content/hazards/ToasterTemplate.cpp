// "toaster" (2.0 across, 1.6 tall with its bread): the root is the middle of the bottom. Five boxes on the
// root are the shell around the "Slot" (an opening along z in the top, 0.6 wide, 1.4 long); the root's box
// trigger fills the slot's top. "Tray" is the lift inside the slot with a slice of bread on it (a kinematic
// RigidBody; its box collider is the bread's top), moved between "Tray up" and "Tray down" (its two
// positions). The root's AnimationController has states "idle" and "toast", trigger "toast" and clip
// "toast" (kToastSeconds long; the "Lever" goes down and the "Heat light" on the front glows), with events
// "OnToasterAnimationStart" at 0 and "OnToasterAnimationEnd" at its end. "Bell" carries the ding.
#include "content/HazardTemplates.h"

#include <array>
#include <memory>

#include "content/HazardMeshes.h"
#include "content/HazardSounds.h"
#include "content/hazards/TemplateParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/ObstaclePartRelay.h"
#include "game/Course/Toaster.h"
#include "game/Course/ToasterAnimationHelper.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildToasterTemplate() {
    SceneObject& root = NewHazard("Toaster");
    AddHitSounds(root, HazardSounds::ToasterSizzle());

    // The body: front and back walls (the front faces the camera at -x), two end walls and a floor around
    // a slot 0.6 wide and 1.4 long.
    const float top = 1.3f, floor = 0.25f, halfLength = 1.0f, slotHalfX = 0.3f, slotHalfZ = 0.7f,
                halfDepth = 0.7f;
    const float r = 0.25f;  // rounding of the top corners, seen from the front
    const std::array<HazardMeshes::Piece, 5> shell = {
        Block({-halfDepth, 0, -halfLength}, {-slotHalfX, top, halfLength}),
        Block({slotHalfX, 0, -halfLength}, {halfDepth, top, halfLength}),
        Block({-slotHalfX, 0, -halfLength}, {slotHalfX, floor, halfLength}),
        Block({-slotHalfX, floor, -halfLength}, {slotHalfX, top, -slotHalfZ}),
        Block({-slotHalfX, floor, slotHalfZ}, {slotHalfX, top, halfLength})};
    const float wallDepth = halfDepth - slotHalfX;
    auto wall = [&](float x0, float x1) {
        return std::array<HazardMeshes::Piece, 4>{
            Block({x0, 0, -halfLength}, {x1, top - r, halfLength}),
            Block({x0, top - r, -halfLength + r}, {x1, top, halfLength - r}),
            HazardMeshes::Piece{
                Meshes::Cylinder(r, wallDepth), {0.5f * (x0 + x1), top - r, -halfLength + r}, kAlongX},
            HazardMeshes::Piece{
                Meshes::Cylinder(r, wallDepth), {0.5f * (x0 + x1), top - r, halfLength - r}, kAlongX}};
    };
    const auto front = wall(-halfDepth, -slotHalfX), back = wall(slotHalfX, halfDepth);
    MeshRef body = HazardMeshes::Merge(
        "toaster body", {front[0], front[1], front[2], front[3], back[0], back[1], back[2], back[3],
                         Block({-slotHalfX, 0, -halfLength}, {slotHalfX, floor, halfLength}),
                         Block({-slotHalfX, floor, -halfLength}, {slotHalfX, top - r, -slotHalfZ}),
                         Block({-slotHalfX, floor, slotHalfZ}, {slotHalfX, top - r, halfLength})});
    Shape("Body", root, body, Paint("toaster body", {0.45f, 0.82f, 0.8f, 1.0f}, 0.7f), Vec3(0.0f));

    MaterialRef chrome = Paint("toaster chrome", {0.88f, 0.9f, 0.94f, 1.0f}, 0.95f);
    MaterialRef black = Paint("toaster black", {0.1f, 0.1f, 0.12f, 1.0f}, 0.3f);
    const float lining = 0.02f;
    Shape(
        "Slot", root,
        HazardMeshes::Merge("toaster slot",
                            {Block({-slotHalfX, floor, -slotHalfZ}, {-slotHalfX + lining, top, slotHalfZ}),
                             Block({slotHalfX - lining, floor, -slotHalfZ}, {slotHalfX, top, slotHalfZ}),
                             Block({-slotHalfX, floor, -slotHalfZ}, {slotHalfX, top, -slotHalfZ + lining}),
                             Block({-slotHalfX, floor, slotHalfZ - lining}, {slotHalfX, top, slotHalfZ}),
                             Block({-slotHalfX, floor, -slotHalfZ}, {slotHalfX, floor + lining, slotHalfZ})}),
        Paint("toaster slot", {0.08f, 0.06f, 0.06f, 1.0f}, 0.1f), Vec3(0.0f));
    const float rim = 0.05f, rimTop = top + 0.04f;
    // The rim's corners and the feet stick out of the shell's boxes.
    SceneObject& slotRim =
        Shape("Slot rim", root,
              HazardMeshes::Merge(
                  "toaster slot rim",
                  {Block({-slotHalfX - rim, top, -slotHalfZ - rim}, {-slotHalfX, rimTop, slotHalfZ + rim}),
                   Block({slotHalfX, top, -slotHalfZ - rim}, {slotHalfX + rim, rimTop, slotHalfZ + rim}),
                   Block({-slotHalfX, top, -slotHalfZ - rim}, {slotHalfX, rimTop, -slotHalfZ}),
                   Block({-slotHalfX, top, slotHalfZ}, {slotHalfX, rimTop, slotHalfZ + rim})}),
              chrome, Vec3(0.0f));
    Pressable(slotRim);
    Shape("Trim", root, Meshes::Box({0.02f, 0.09f, 2.0f * halfLength}), chrome,
          {-halfDepth - 0.01f, 0.32f, 0});
    SceneObject& feet =
        Shape("Feet", root,
              HazardMeshes::Merge("toaster feet", {Block({-0.6f, -0.08f, -0.9f}, {-0.4f, 0, -0.7f}),
                                                   Block({-0.6f, -0.08f, 0.7f}, {-0.4f, 0, 0.9f}),
                                                   Block({0.4f, -0.08f, -0.9f}, {0.6f, 0, -0.7f}),
                                                   Block({0.4f, -0.08f, 0.7f}, {0.6f, 0, 0.9f})}),
              black, Vec3(0.0f));
    Pressable(feet);

    // The lever on the front face, with the slot it runs in, and the browning dial.
    const float leverZ = 0.68f, leverUp = 1.0f, leverDown = 0.5f;
    Shape("Lever slot", root, Meshes::Box({0.02f, leverUp - leverDown + 0.16f, 0.07f}), black,
          {-halfDepth - 0.01f, 0.5f * (leverUp + leverDown), leverZ});
    SceneObject& lever =
        Shape("Lever", root, Meshes::Box({0.16f, 0.1f, 0.3f}), black, {-halfDepth - 0.08f, leverUp, leverZ});
    SceneObject& dial = Shape("Dial", root, Meshes::Cylinder(0.12f, 0.06f), black,
                              {-halfDepth - 0.03f, 0.7f, -0.68f}, kAlongX);
    Shape("Dial mark", dial, Meshes::Box({0.08f, 0.02f, 0.07f}), chrome, {0.0f, 0.04f, 0.0f});
    MaterialRef glow = Paint("toaster heat light", {1.0f, 0.45f, 0.1f, 1.0f});
    glow->unlit = true;
    const Vec3 off(0.01f);
    SceneObject& light = Shape("Heat light", root, Meshes::Sphere(0.05f, 12, 8), glow,
                               {-halfDepth - 0.01f, leverUp + 0.2f, leverZ});
    light.GetTransform().SetLocalScale(off);

    // The tray carries a slice of bread that shows above the slot; the figure lands on the bread.
    const float trayUp = 1.05f, trayDown = 0.35f;
    auto& toaster = root.Add<KestroGames::Tumbleyard::Toaster>();
    SceneObject& tray = Part("Tray", root, {0, trayUp, 0});
    toaster.moveUpRigidbody = &Kinematic(tray);
    tray.Add<KestroGames::Tumbleyard::ObstaclePartRelay>().obstacle = &toaster;
    const float breadTop = 0.52f, shoulderY = 0.34f;
    Box(tray, {2.0f * slotHalfX - 0.1f, 0.1f, 2.0f * slotHalfZ - 0.1f}, {0, breadTop - 0.05f, 0});
    ForwardPresses(tray);
    // The slice's face looks at the camera: a pale crumb inside a brown crust.
    auto slice = [&](const char* name, float x0, float x1, float inset) {
        const float round = 0.18f - inset, z = 0.52f - inset;
        return HazardMeshes::Merge(
            name, {Block({x0, -0.35f, -z}, {x1, shoulderY, z}),
                   Block({x0, shoulderY, -0.4f}, {x1, breadTop - inset, 0.4f}),
                   {Meshes::Cylinder(round, x1 - x0), {0.5f * (x0 + x1), shoulderY, -0.42f}, kAlongX},
                   {Meshes::Cylinder(round, x1 - x0), {0.5f * (x0 + x1), shoulderY, 0.42f}, kAlongX}});
    };
    SceneObject& bread = Shape("Bread", tray, slice("bread crust", -0.12f, 0.12f, 0.0f),
                               Paint("toast crust", {0.72f, 0.42f, 0.16f, 1.0f}, 0.1f), Vec3(0.0f));
    Shape("Crumb", bread, slice("bread crumb", -0.13f, -0.12f, 0.06f),
          Paint("toast crumb", {0.97f, 0.8f, 0.5f, 1.0f}, 0.05f), Vec3(0.0f));
    toaster.upStartPos = &Part("Tray up", root, {0, trayUp, 0}).GetTransform();
    toaster.upEndPos = &Part("Tray down", root, {0, trayDown, 0}).GetTransform();

    SceneObject& bell = Part("Bell", root, {0, 0.6f, 0});
    auto& ding = bell.Add<ty::AudioSource>();
    ding.SetClip(ty::GameSounds::Ding());
    toaster.dingSound = &ding;

    // The toast: lever down and the light on for the time the bread browns, then both back at the ding.
    const float T = HazardLayout::kToastSeconds, press = 0.15f;
    auto clip = std::make_shared<ty::AnimationClip>("toast", T);
    const Vec3 leverTop = lever.GetTransform().LocalPosition(),
               leverBottom(leverTop.x, leverDown, leverTop.z);
    clip->PositionKey("Lever", 0.0f, leverTop)
        .PositionKey("Lever", press, leverBottom)
        .PositionKey("Lever", T - 0.1f, leverBottom)
        .PositionKey("Lever", T, leverTop)
        .ScaleKey("Heat light", 0.0f, off)
        .ScaleKey("Heat light", press, Vec3(1.0f))
        .ScaleKey("Heat light", T - 0.1f, Vec3(1.0f))
        .ScaleKey("Heat light", T, off)
        .Event(0.0f, "OnToasterAnimationStart")
        .Event(T, "OnToasterAnimationEnd");
    auto& anim = root.Add<ty::AnimationController>();
    anim.AddState("idle");
    anim.AddState("toast", clip);
    anim.AddTrigger("toast");
    anim.AddTransition("idle", "toast").OnTrigger("toast");
    anim.AddTransition("toast", "idle").AfterClip();
    toaster.anim = &anim;
    root.Add<ToasterAnimationHelper>().toaster = &toaster;

    Box(root, {2.0f * slotHalfX + 0.2f, 1.4f, 2.0f * slotHalfZ}, {0, 1.4f, 0}).SetTrigger(true);
    for (const HazardMeshes::Piece& block : shell)
        Solid(root, block);
    Finish(root);
    Equip(toaster);
    return root;
}

}  // namespace content
