// Humanoid: builds the course's figure — a Puppet of twelve muscles (hips, lower and upper spine, head,
// upper and lower arms and legs; capsules and a sphere head, 70 kg in all) with a target skeleton standing
// upright beside the bodies.
//
// Hierarchy under the returned puppet's object (named options.name):
//   Target/Hips/... the target skeleton, one plain transform per part, nested as the body plan nests
//   Bodies/<part>  one object per muscle: its rigid body and collider, on layer "Ragdoll", and under it
//                  <part>/Look, the part's mesh drawn with the shared skin
//   Bodies/Head/Head wear, Bodies/UpperSpine/Body wear
//                  empty points where wearables go (the top of the head, the middle of the chest), so
//                  what is put there moves with the part and never touches the physics
// The feet stand at options.position; the figure faces options.rotation's forward (+z).
#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Material.h"

namespace content {

struct HumanoidOptions {
    std::string name = "Ragdoll";
    ty::Vec3 position{0.0f};
    ty::Quat rotation = ty::IdentityRotation();
    ty::PuppetState state = ty::PuppetState::Alive;
    ty::PuppetMode mode = ty::PuppetMode::Active;
    // Continuous collision for the fast, thin parts (forearms with the hands, shins with the feet).
    bool continuousCollision = true;
    // The one skin every part is drawn with (a fire tints it through "_BaseColor"); null makes a new one.
    ty::MaterialRef skin;
};

// Where a wearable sits: on top of the head, or in the middle of the chest (the figure faces +z).
enum class HumanoidWear { Head, Body };
inline constexpr const char* kHeadWearName = "Head wear";
inline constexpr const char* kBodyWearName = "Body wear";

// The figure's default skin colour.
inline constexpr ty::Vec4 kHumanoidSkinColor{0.96f, 0.76f, 0.6f, 1.0f};

// The layer the figure's bodies go on; defines "Ragdoll" at index 8 when no layer has that name yet.
int RagdollLayer();

ty::Puppet& BuildHumanoid(ty::Transform* parent, const HumanoidOptions& options = {});
// The figure's looks alone, standing: the same part meshes, skin and wear points, each part flat under the
// returned root at its place, without bodies or muscles — a mannequin for offscreen pictures.
ty::SceneObject& BuildHumanoidMannequin(ty::Transform* parent, const HumanoidOptions& options = {});
// The wear point of a figure or mannequin built here, or nullptr for another object.
ty::Transform* HumanoidWearPoint(const ty::SceneObject& figure, HumanoidWear where);

}  // namespace content
