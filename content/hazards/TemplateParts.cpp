/*
 * Builds the objects, colliders and press areas that hazard templates are assembled from. A
 * template starts with NewHazard, hangs parts below the root with Part and Shape, and adds
 * colliders and press areas to them. Finish then sets the layer over the tree, and Equip comes
 * last because it gathers what is attached by then. The functions keep no state between calls.
 */
#include "content/hazards/TemplateParts.h"

#include <utility>
#include <vector>

#include "content/CourseLayers.h"
#include "content/HazardMeshes.h"
#include "content/HazardTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Assembly.h"
#include "engine/press/PressArea.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/DragObstacleHelper.h"
#include "game/Course/Obstacle.h"

namespace content::hazard_parts {

MaterialRef Paint(const char* name, Vec4 color, float shininess) {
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

SceneObject& Part(const char* name, SceneObject& parent, Vec3 position, Vec3 euler) {
    SceneObject& o = SceneObject::Create(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalEuler(euler);
    return o;
}

SceneObject& Shape(const char* name, SceneObject& parent, MeshRef mesh, MaterialRef paint, Vec3 position,
                   Vec3 euler) {
    SceneObject& o = Part(name, parent, position, euler);
    o.Add<ty::MeshRenderer>(std::move(mesh), std::move(paint));
    return o;
}

MeshRef ChevronMesh(float armLength, float thickness, float depth) {
    // Shifting each arm by c up or down makes the tilted arms meet at y = 0, z = +c. With
    // armLength 0.18, c is about 0.064: the tip lies at z = 0.064 and the tails at y = ±0.127, z =
    // -0.064, measured along the arms' centre lines.
    const float c = 0.70710678f * 0.5f * armLength;  // half an arm's reach along z and along y
    const MeshRef arm = ty::Meshes::Box({depth, thickness, armLength});
    return HazardMeshes::Merge("chevron", {HazardMeshes::Piece{arm, {0, c, 0}, {45.0f, 0, 0}},
                                           HazardMeshes::Piece{arm, {0, -c, 0}, {-45.0f, 0, 0}}});
}

SceneObject& Chevron(const char* name, SceneObject& parent, const MeshRef& mesh, MaterialRef paint,
                     Vec3 position, float degrees) {
    // A positive turn about x carries +z towards -y, so the angle is negated to make positive
    // degrees point up.
    return Shape(name, parent, mesh, std::move(paint), position, {-degrees, 0, 0});
}

ty::BoxCollider& Box(SceneObject& o, Vec3 size, Vec3 center) {
    auto& box = o.Add<ty::BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    return box;
}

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

ty::BoxCollider& Solid(SceneObject& root, const HazardMeshes::Piece& block) {
    const ty::Bounds bounds = block.mesh->ComputeBounds();
    // The mesh need not be centred on its own origin, so the middle of its bounds is added to the
    // block's position. The piece's rotation is not applied: pass only unrotated blocks.
    return Box(root, bounds.max - bounds.min, block.position + 0.5f * (bounds.min + bounds.max));
}

void ForwardPresses(SceneObject& part) {
    // A part may come here twice, once for its collider and once through Pressable; the check
    // keeps it to one helper.
    if (!part.Get<KestroGames::Tumbleyard::DragObstacleHelper>())
        part.Add<KestroGames::Tumbleyard::DragObstacleHelper>();
}

SceneObject& Pressable(SceneObject& shape) {
    const auto* renderer = shape.Get<ty::MeshRenderer>();
    // Without a renderer or mesh the area takes the size and centre of a default Bounds.
    const ty::Bounds bounds =
        renderer && renderer->GetMesh() ? renderer->GetMesh()->ComputeBounds() : ty::Bounds{};
    return Pressable(shape, bounds.Size(), bounds.Center());
}

SceneObject& Pressable(SceneObject& part, Vec3 size, Vec3 center) {
    part.Add<ty::PressArea>(size, center);
    // The root's own component hears presses on the root.
    if (part.GetTransform().Parent())
        ForwardPresses(part);
    return part;
}

SceneObject& NewHazard(const char* name) {
    SceneObject& root = SceneObject::CreateTemplate(name);
    root.Add<ty::Assembly>();
    return root;
}

SceneObject& Finish(SceneObject& root) {
    root.SetLayerInTree(CourseLayer::Obstacle);
    return root;
}

// Call once per hazard, after AddHitSounds: the sources are appended, so a second call would list
// them twice.
KestroGames::Tumbleyard::Obstacle& Equip(KestroGames::Tumbleyard::Obstacle& kind) {
    std::vector<ty::AudioSource*> sources;
    kind.GetObject().GetAll(sources);
    for (ty::AudioSource* source : sources)
        kind.audioSource.emplace_back(source);
    kind.CollectParts();
    return kind;
}

}  // namespace content::hazard_parts
