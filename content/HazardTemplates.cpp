#include "content/HazardTemplates.h"

#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "content/CourseLayers.h"
#include "content/HazardMeshes.h"
#include "content/HazardSounds.h"
#include "content/SpinningPart.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Assembly.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/Hammer.h"
#include "game/Course/MoveUpDown.h"
#include "game/Course/ObstaclePartRelay.h"
#include "game/Course/ObstacleTemplates.h"
#include "game/Course/PressWall.h"
#include "game/Course/Saw.h"
#include "game/Course/Spring.h"
#include "game/Course/Toaster.h"
#include "game/Course/ToasterAnimationHelper.h"

namespace content {

namespace {

using ty::MaterialRef;
using ty::MeshRef;
using ty::SceneObject;
using ty::Vec3;
using ty::Vec4;
namespace Meshes = ty::Meshes;
using HazardMeshes::Block;

// Round meshes stand along +y; these turn them to lie along x (facing the camera) or along z.
constexpr Vec3 kAlongX{0.0f, 0.0f, 90.0f};
constexpr Vec3 kAlongZ{90.0f, 0.0f, 0.0f};

MaterialRef Paint(const char* name, Vec4 color, float shininess = 0.3f) {
    MaterialRef m = ty::Material::Create(name, color);
    m->shininess = shininess;
    return m;
}

MaterialRef Steel() {
    return Paint("hazard steel", {0.74f, 0.77f, 0.82f, 1.0f}, 0.9f);
}
MaterialRef DarkSteel() {
    return Paint("hazard dark steel", {0.3f, 0.32f, 0.37f, 1.0f}, 0.6f);
}

SceneObject& Part(const char* name, SceneObject& parent, Vec3 position, Vec3 euler = Vec3(0.0f)) {
    SceneObject& o = SceneObject::Create(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalEuler(euler);
    return o;
}

SceneObject& Shape(const char* name, SceneObject& parent, MeshRef mesh, MaterialRef paint, Vec3 position,
                   Vec3 euler = Vec3(0.0f)) {
    SceneObject& o = Part(name, parent, position, euler);
    o.Add<ty::MeshRenderer>(std::move(mesh), std::move(paint));
    return o;
}

ty::BoxCollider& Box(SceneObject& o, Vec3 size, Vec3 center = Vec3(0.0f)) {
    auto& box = o.Add<ty::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    return box;
}

// Moved by its kind's code (or swung as a whole), never by gravity or by what it hits.
ty::RigidBody& Kinematic(SceneObject& o) {
    auto& body = o.Add<ty::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return body;
}

void AddHitSounds(SceneObject& root, const ty::ClipRef& clip) {
    for (int i = 0; i < HazardLayout::kHitSources; ++i)
        root.Add<ty::AudioSource>().SetClip(clip);
}

// A solid block of a hazard's frame, on the root in the root's frame: a box costs the figure's capsules far
// less than the same block as triangles of a concave mesh.
ty::BoxCollider& Solid(SceneObject& root, const HazardMeshes::Piece& block) {
    const ty::Bounds bounds = block.mesh->ComputeBounds();
    return Box(root, bounds.max - bounds.min, block.position + 0.5f * (bounds.min + bounds.max));
}

// A hazard's frame, triggers and the parts its own code moves never push each other: as one assembly
// their pairs never reach the narrow phase (they would only cost it, and report contacts nobody wants).
SceneObject& NewHazard(const char* name) {
    SceneObject& root = SceneObject::CreateTemplate(name);
    root.Add<ty::Assembly>();
    return root;
}

SceneObject& Finish(SceneObject& root) {
    root.SetLayerInTree(CourseLayer::Obstacle);
    return root;
}

// The root's hit sounds and the hierarchy's colliders and renderers, gathered onto the kind's component
// once every part is in place. The component itself is added before any mesh collider, which stays the
// root's last component.
KestroGames::Tumbleyard::Obstacle& Equip(KestroGames::Tumbleyard::Obstacle& kind) {
    std::vector<ty::AudioSource*> sources;
    kind.GetObject().GetAll(sources);
    for (ty::AudioSource* source : sources)
        kind.audioSource.emplace_back(source);
    kind.CollectParts();
    return kind;
}

}  // namespace

SceneObject& BuildHammerTemplate() {
    SceneObject& root = NewHazard("Hammer");
    AddHitSounds(root, ty::GameSounds::HitThud());
    Kinematic(root);

    MaterialRef steel = Steel();
    Shape("Pivot", root, Meshes::Cylinder(0.14f, 0.8f), DarkSteel(), Vec3(0.0f), kAlongX);
    SceneObject& bolt = Shape("Bolt", root, Meshes::Cylinder(0.07f, 0.84f), steel, Vec3(0.0f), kAlongX);
    bolt.GetTransform().SetLocalPosition({-0.01f, 0.0f, 0.0f});

    const float handleLength = 1.6f, handleBottom = 0.05f;
    SceneObject& handle = Shape("Handle", root, Meshes::Cylinder(0.085f, handleLength),
                                Paint("hammer handle wood", {0.8f, 0.55f, 0.3f, 1.0f}, 0.15f),
                                {0, handleBottom + 0.5f * handleLength, 0});
    Box(handle, {0.6f, handleLength, 0.18f});

    const float headRadius = 0.32f, headLength = 0.8f;
    SceneObject& head = Part("Head", root, {0, HazardLayout::kHammerHeadHeight, 0});
    auto& headCollider = head.Add<ty::CapsuleCollider>();
    headCollider.SetAxis(ty::Axis::Z);
    headCollider.SetRadius(headRadius + 0.03f);
    headCollider.SetHeight(headLength + 0.3f);
    Shape("Mallet", head, Meshes::Cylinder(headRadius, headLength),
          Paint("hammer red", {0.9f, 0.18f, 0.16f, 1.0f}, 0.5f), Vec3(0.0f), kAlongZ);
    Shape("Band", head, Meshes::Cylinder(headRadius + 0.02f, 0.12f),
          Paint("hammer band", {1, 0.85f, 0.2f, 1}), Vec3(0.0f), kAlongZ);
    for (int side = -1; side <= 1; side += 2) {
        Shape(side < 0 ? "Face left" : "Face right", head, Meshes::Cylinder(headRadius + 0.03f, 0.15f), steel,
              {0, 0, float(side) * (0.5f * headLength + 0.07f)}, kAlongZ);
    }
    Finish(root);
    Equip(root.Add<KestroGames::Tumbleyard::Hammer>());
    return root;
}

SceneObject& BuildSawTemplate() {
    SceneObject& root = NewHazard("Saw");
    AddHitSounds(root, ty::GameSounds::SawWhirr());

    MaterialRef dark = DarkSteel();
    SceneObject& blade = Shape("Blade", root, HazardMeshes::SawBlade(0.76f, 0.6f, 20, 0.06f),
                               Paint("saw blade", {0.86f, 0.88f, 0.92f, 1.0f}, 0.95f), Vec3(0.0f));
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

SceneObject& BuildPressWallTemplate() {
    SceneObject& root = NewHazard("Press wall");
    AddHitSounds(root, HazardSounds::PressClank());

    const float plateHeight = 1.6f, t = HazardLayout::kPressPlateThickness;
    MaterialRef steel = Steel(), dark = DarkSteel();
    MaterialRef yellow = Paint("press yellow", {1.0f, 0.8f, 0.1f, 1.0f}, 0.4f);
    MaterialRef black = Paint("press black", {0.12f, 0.12f, 0.14f, 1.0f}, 0.2f);
    Shape("Rail", root, Meshes::Box({0.5f, 0.12f, 2.9f}), dark, {0, -0.5f * plateHeight - 0.06f, 0});
    auto& press = root.Add<KestroGames::Tumbleyard::PressWall>();
    for (int side = -1; side <= 1; side += 2) {
        const float out = float(side);
        SceneObject& plate =
            Part(side < 0 ? "Plate A" : "Plate B", root, {0, 0, out * HazardLayout::kPressOpenHalfGap});
        (side < 0 ? press.leftWall : press.rightWall) = &Kinematic(plate);
        plate.Add<KestroGames::Tumbleyard::ObstaclePartRelay>().obstacle = &press;
        Box(plate, {0.8f, plateHeight, t});
        Shape("Face", plate, Meshes::Box({0.8f, plateHeight, t}), yellow, Vec3(0.0f));
        // Black bands across the front edge: the warning paint of a crusher.
        for (int i = 0; i < 4; ++i) {
            Shape("Band", plate, Meshes::Box({0.02f, 0.14f, t + 0.01f}), black,
                  {-0.41f, -0.55f + 0.37f * float(i), 0}, {40.0f * out, 0, 0});
        }
        Shape("Ram", plate, Meshes::Box({0.6f, 0.9f, 0.3f}), dark, {0, 0, out * (0.5f * t + 0.15f)});
        Shape("Rod", plate, Meshes::Cylinder(0.09f, 0.3f), steel, {0, 0, out * (0.5f * t + 0.45f)}, kAlongZ);
    }
    press.distance = HazardLayout::kPressClosingDistance;
    Finish(root);
    Equip(press);
    return root;
}

SceneObject& BuildPistonTemplate() {
    SceneObject& root = NewHazard("Piston");
    AddHitSounds(root, HazardSounds::PistonHiss());

    const float baseTop = 0.6f, postTop = 1.5f, halfWidth = 1.2f, post = 0.2f;
    const std::array<HazardMeshes::Piece, 3> frameBlocks = {
        Block({-0.4f, 0, -halfWidth}, {0.4f, baseTop, halfWidth}),
        Block({-0.4f, baseTop, -halfWidth}, {0.4f, postTop, -halfWidth + post}),
        Block({-0.4f, baseTop, halfWidth - post}, {0.4f, postTop, halfWidth})};
    MeshRef frame = HazardMeshes::Merge("piston frame", {frameBlocks[0], frameBlocks[1], frameBlocks[2]});
    Shape("Frame", root, frame, Paint("piston frame blue", {0.2f, 0.45f, 0.85f, 1.0f}, 0.4f), Vec3(0.0f));
    MaterialRef yellow = Paint("piston caps", {1.0f, 0.8f, 0.1f, 1.0f}, 0.4f);
    for (int side = -1; side <= 1; side += 2) {
        Shape(side < 0 ? "Cap left" : "Cap right", root, Meshes::Box({0.86f, 0.1f, post + 0.06f}), yellow,
              {0, postTop + 0.05f, float(side) * (halfWidth - 0.5f * post)});
    }

    MaterialRef headPaint = Paint("piston head", {0.95f, 0.35f, 0.15f, 1.0f}, 0.5f);
    MaterialRef steel = Steel(), dark = DarkSteel();
    const float headThickness = 0.12f, stub = 0.15f, restY = baseTop + stub + 0.5f * headThickness,
                stroke = HazardLayout::kPistonStroke;
    static const char* kPistons[] = {"Piston 1", "Piston 2", "Piston 3"};
    static const char* kTargets[] = {"Target 1", "Target 2", "Target 3"};
    static_assert(std::size(kPistons) == HazardLayout::kPistonCount);
    auto& pistons = root.Add<KestroGames::Tumbleyard::MoveUpDown>();
    for (int i = 0; i < HazardLayout::kPistonCount; ++i) {
        const float z = -0.6f + 0.6f * float(i);
        SceneObject& piston = Part(kPistons[i], root, {0, restY, z});
        Kinematic(piston);
        piston.Add<KestroGames::Tumbleyard::ObstaclePartRelay>().obstacle = &pistons;
        pistons.movingObjects.emplace_back(&piston.GetTransform());
        Box(piston, {0.7f, headThickness, 0.5f});
        Shape("Head", piston, Meshes::Box({0.7f, headThickness, 0.5f}), headPaint, Vec3(0.0f));
        // Long enough to reach down into the base when the piston is out.
        Shape("Rod", piston, Meshes::Cylinder(0.07f, stroke + stub), steel,
              {0, -0.5f * headThickness - 0.5f * (stroke + stub), 0});
        Shape("Sleeve", root, Meshes::Cylinder(0.13f, 0.04f), dark, {0, baseTop + 0.02f, z});
        pistons.targetPositions.emplace_back(&Part(kTargets[i], root, {0, restY + stroke, z}).GetTransform());
    }

    Box(root, {0.8f, postTop - baseTop, 2.0f * (halfWidth - post)}, {0, 0.5f * (baseTop + postTop), 0})
        .SetTrigger(true);
    for (const HazardMeshes::Piece& block : frameBlocks)
        Solid(root, block);
    Finish(root);
    Equip(pistons);
    return root;
}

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

    SceneObject& top = Part("Top plate", root, rest);
    spring.topRb = &Kinematic(top);
    top.Add<KestroGames::Tumbleyard::ObstaclePartRelay>().obstacle = &spring;
    Box(top, {0.8f, 2.0f * plateHalf, 1.3f});
    Shape("Plate", top, Meshes::Box({0.8f, 2.0f * plateHalf, 1.3f}),
          Paint("spring plate green", {0.25f, 0.8f, 0.35f, 1.0f}, 0.4f), Vec3(0.0f));
    Shape("Pad", top, Meshes::Box({0.7f, 0.05f, 1.15f}), Paint("spring pad", {0.6f, 0.95f, 0.55f, 1}, 0.2f),
          {0, plateHalf + 0.025f, 0});
    Finish(root);
    Equip(spring);
    return root;
}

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
    Shape("Slot rim", root,
          HazardMeshes::Merge(
              "toaster slot rim",
              {Block({-slotHalfX - rim, top, -slotHalfZ - rim}, {-slotHalfX, rimTop, slotHalfZ + rim}),
               Block({slotHalfX, top, -slotHalfZ - rim}, {slotHalfX + rim, rimTop, slotHalfZ + rim}),
               Block({-slotHalfX, top, -slotHalfZ - rim}, {slotHalfX, rimTop, -slotHalfZ}),
               Block({-slotHalfX, top, slotHalfZ}, {slotHalfX, rimTop, slotHalfZ + rim})}),
          chrome, Vec3(0.0f));
    Shape("Trim", root, Meshes::Box({0.02f, 0.09f, 2.0f * halfLength}), chrome,
          {-halfDepth - 0.01f, 0.32f, 0});
    Shape("Feet", root,
          HazardMeshes::Merge("toaster feet", {Block({-0.6f, -0.08f, -0.9f}, {-0.4f, 0, -0.7f}),
                                               Block({-0.6f, -0.08f, 0.7f}, {-0.4f, 0, 0.9f}),
                                               Block({0.4f, -0.08f, -0.9f}, {0.6f, 0, -0.7f}),
                                               Block({0.4f, -0.08f, 0.7f}, {0.6f, 0, 0.9f})}),
          black, Vec3(0.0f));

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

const SceneObject* HazardTemplate(std::string_view kind) {
    using Builder = SceneObject& (*)();
    static constexpr std::array<Builder, std::size(kHazardKinds)> kByKind = {
        BuildHammerTemplate, BuildSawTemplate,    BuildPressWallTemplate,
        BuildPistonTemplate, BuildSpringTemplate, BuildToasterTemplate};
    // Templates belong to the scene that built them; a Ref reads empty once a scene load freed them.
    static std::array<ty::Ref<SceneObject>, std::size(kHazardKinds)> built;
    for (size_t i = 0; i < kByKind.size(); ++i) {
        if (kind != kHazardKinds[i])
            continue;
        SceneObject* cached = built[i].Get();
        if (!cached || cached->IsDestroyed()) {
            cached = &kByKind[i]();
            built[i] = cached;
        }
        return cached;
    }
    ty::Log::Warning(
        "hazard template '{}' is unknown; known kinds are hammer, saw, pressWall, piston, spring and "
        "toaster; nothing is placed",
        kind);
    return nullptr;
}

void RegisterHazardTemplates(KestroGames::Tumbleyard::ObstacleTemplates& templates) {
    for (const char* kind : kHazardKinds) {
        // Only kinds whose behaviour exists are registered; the others stay looks for the hazards scene.
        SceneObject* hazard = const_cast<SceneObject*>(HazardTemplate(kind));
        if (hazard && hazard->Get<KestroGames::Tumbleyard::Obstacle>())
            templates.Register(kind, *hazard);
    }
}

}  // namespace content
