// HazardTemplates: the looks and colliders of the six striking and moving hazards, built from the engine's
// primitives, one template per kind. The kinds' components and their tuning are added on top of these
// (the catalogue finds a template by kind name through HazardTemplate).
//
// Every template lies in the course plane (x = 0) and is seen from -x (screen right is +z, up is +y); sizes
// are in metres next to a figure 1.8 m tall. Every object of a template is on layer "Obstacle". Solid
// parts are 0.6–0.8 m deep along x so that a figure tumbling near the plane always meets them. The root of
// each template carries the hit sounds: kHitSources AudioSources sharing the kind's synthesised clip, used
// in turn. Colliders are boxes and capsules — a frame is a few boxes on the root, in the root's own frame —
// except the saw's disc, a concave mesh on the root and its last component (the edit-mode convex pass ends
// at it). The root is an Assembly, so the hazard's own parts never test against each
// other. Parts that move on their own carry a kinematic RigidBody, so their contacts arrive on that part's
// object; static colliders and triggers sit on the root, whose contacts arrive on the root.
//
// "hammer" (1.0 wide, 2.2 tall): the root is the pivot and turns as a whole about the world x axis; it
//   carries the kinematic RigidBody. "Pivot" an axle along x at the root's origin; "Handle" a wooden shaft
//   straight up from it (box collider); "Head" a mallet across the top, its faces towards ±z, centre
//   kHammerHeadHeight above the pivot (capsule collider along z). At rest it stands upright; a swing by a
//   negative angle about x brings the head down towards -z.
// "saw" (1.5 across): the root is the blade's centre. "Blade" the toothed disc in the yz plane, spinning
//   about x on its own (SpinningPart; the look only); "Hub" its boss and "Motor" behind it (at +x). Static:
//   the root's mesh collider is a disc of radius kSawColliderRadius, 0.6 deep along x.
// "pressWall" (2.6 across when open): the root is the middle between the plates. "Plate A" (left, -z) and
//   "Plate B" (right, +z) are yellow rams, kinematic RigidBodies with box colliders, standing open at
//   z = ∓kPressOpenHalfGap; their targets at ±distance along z (a distance of kPressClosingDistance brings
//   their faces together). "Rail" underneath is the look only.
// "piston" (2.4 across, 1.4 tall): the root is the middle of the floor of the frame. "Frame" is a U of a base
//   and two posts, solid as three boxes on the root; "Piston 1".."Piston 3" from left (-z) to
//   right, each a kinematic RigidBody with a box collider on its head, resting in the base;
//   "Target 1".."Target 3" are where each piston shoots to (kPistonStroke higher). The root's box trigger
//   "push zone" covers the space between the posts above the base.
// "spring" (1.3 across, 1.0 tall at rest): the root's origin is kSpringRestTop's frame: "Top plate" rests at
//   kSpringRestTop and reaches kSpringExtendedTop fully extended (a kinematic RigidBody with a box
//   collider); "Coil" is a SkinnedMeshRenderer whose blend shape 1 ("Stretch") at weight 100 draws the
//   coil up to the extended plate (weight 0 fits the resting plate); "Base" (box collider on the root)
//   sits below the origin.
// "toaster" (2.0 across, 1.6 tall with its bread): the root is the middle of the bottom. Five boxes on the
//   root are the shell around the "Slot" (an opening along z in the top, 0.6 wide, 1.4 long); the root's box
//   trigger fills the slot's top. "Tray" is the lift inside the slot with a slice of bread on it (a kinematic
//   RigidBody; its box collider is the bread's top), moved between "Tray up" and "Tray down" (its two
//   positions). The root's AnimationController has states "idle" and "toast", trigger "toast" and clip
//   "toast" (kToastSeconds long; the "Lever" goes down and the "Heat light" on the front glows), with events
//   "OnToasterAnimationStart" at 0 and "OnToasterAnimationEnd" at its end. "Bell" carries the ding.
#pragma once

#include <string_view>

#include "engine/math/Math.h"

namespace ty {
class SceneObject;
}
namespace KestroGames::Tumbleyard {
class ObstacleTemplates;
}

namespace content {

struct HazardLayout {
    static constexpr int kHitSources = 4;

    static constexpr float kHammerHeadHeight = 1.85f;
    static constexpr float kSawColliderRadius = 0.7f;
    static constexpr float kPressOpenHalfGap = 0.9f;
    static constexpr float kPressPlateThickness = 0.2f;
    static constexpr float kPressClosingDistance = 0.12f;
    static constexpr int kPistonCount = 3;
    static constexpr float kPistonStroke = 0.7f;
    static ty::Vec3 SpringRestTop() { return {0.03f, 0.199f, 0.0f}; }
    static ty::Vec3 SpringExtendedTop() { return {0.03f, 1.2f, 0.0f}; }
    static constexpr float kToastSeconds = 2.0f;
};

inline constexpr const char* kHazardKinds[] = {"hammer", "saw", "pressWall", "piston", "spring", "toaster"};

// Each makes a new template (SceneObject::CreateTemplate) in the current scene.
ty::SceneObject& BuildHammerTemplate();
ty::SceneObject& BuildSawTemplate();
ty::SceneObject& BuildPressWallTemplate();
ty::SceneObject& BuildPistonTemplate();
ty::SceneObject& BuildSpringTemplate();
ty::SceneObject& BuildToasterTemplate();

// The template of a kind by its name, built on the first ask in each scene and shared afterwards; an
// unknown name is logged and gives null.
const ty::SceneObject* HazardTemplate(std::string_view kind);

// Registers every kind's template that carries its behaviour, under its kind name, so the catalogue
// (content::LoadObstacleCatalogue) can tune them.
void RegisterHazardTemplates(KestroGames::Tumbleyard::ObstacleTemplates& templates);

}  // namespace content
