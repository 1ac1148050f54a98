// TemplateParts: the small builders every hazard template is made of — paints, parts, shapes, box
// colliders, kinematic bodies, hit sounds — and the steps that open and close a template (an Assembly root
// on layer "Obstacle"; the kind's component gathering its sounds, colliders and renderers).
#pragma once

#include "content/HazardMeshes.h"
#include "engine/audio/AudioClip.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"

namespace ty {
class SceneObject;
}
namespace KestroGames::Tumbleyard {
class Obstacle;
}

namespace content::hazard_parts {

// The names every template file builds with; `using namespace hazard_parts` brings them in with the builders.
using ty::MaterialRef;
using ty::MeshRef;
using ty::SceneObject;
using ty::Vec3;
using ty::Vec4;
namespace Meshes = ty::Meshes;
using HazardMeshes::Block;

// Round meshes stand along +y; these turn them to lie along x (facing the camera) or along z.
inline constexpr ty::Vec3 kAlongX{0.0f, 0.0f, 90.0f};
inline constexpr ty::Vec3 kAlongZ{90.0f, 0.0f, 0.0f};

ty::MaterialRef Paint(const char* name, ty::Vec4 color, float shininess = 0.3f);
ty::MaterialRef Steel();
ty::MaterialRef DarkSteel();

ty::SceneObject& Part(const char* name, ty::SceneObject& parent, ty::Vec3 position,
                      ty::Vec3 euler = ty::Vec3(0.0f));
ty::SceneObject& Shape(const char* name, ty::SceneObject& parent, ty::MeshRef mesh, ty::MaterialRef paint,
                       ty::Vec3 position, ty::Vec3 euler = ty::Vec3(0.0f));
// An arrow head (">") in the yz plane, facing the camera at -x: two arms of `armLength` meeting at the tip,
// which points along local +z; centred on its own origin.
ty::MeshRef ChevronMesh(float armLength, float thickness, float depth);
// A chevron under `parent` at `position`, pointing `degrees` from +z towards +y within the course plane.
ty::SceneObject& Chevron(const char* name, ty::SceneObject& parent, const ty::MeshRef& mesh,
                         ty::MaterialRef paint, ty::Vec3 position, float degrees);
ty::BoxCollider& Box(ty::SceneObject& o, ty::Vec3 size, ty::Vec3 center = ty::Vec3(0.0f));
// Moved by its kind's code (or swung as a whole), never by gravity or by what it hits.
ty::RigidBody& Kinematic(ty::SceneObject& o);
void AddHitSounds(ty::SceneObject& root, const ty::ClipRef& clip);
// A solid block of a hazard's frame, on the root in the root's frame: a box costs the figure's capsules far
// less than the same block as triangles of a concave mesh.
ty::BoxCollider& Solid(ty::SceneObject& root, const HazardMeshes::Piece& block);

// A part with a collider of its own below the root hands presses on it to the hazard (DragObstacleHelper).
void ForwardPresses(ty::SceneObject& part);
// For what is drawn but covered by no collider (an axle, a coil, a rail, feet): a ty::PressArea on the part,
// which only presses find (the figure, coins, the placement and the physics never see it), and below the
// root a DragObstacleHelper. The first fits the box around the shape's own mesh; the second takes the box
// in the part's frame.
ty::SceneObject& Pressable(ty::SceneObject& shape);
ty::SceneObject& Pressable(ty::SceneObject& part, ty::Vec3 size, ty::Vec3 center);

// A hazard's frame, triggers and the parts its own code moves never push each other: as one assembly
// their pairs never reach the narrow phase (they would only cost it, and report contacts nobody wants).
ty::SceneObject& NewHazard(const char* name);
ty::SceneObject& Finish(ty::SceneObject& root);
// The root's hit sounds and the hierarchy's colliders and renderers, gathered onto the kind's component
// once every part is in place. The component itself is added before any mesh collider, which stays the
// root's last component.
KestroGames::Tumbleyard::Obstacle& Equip(KestroGames::Tumbleyard::Obstacle& kind);

}  // namespace content::hazard_parts
