// Humanoid: builds the course's figure — a Puppet of twelve muscles (hips, lower and upper spine, head,
// upper and lower arms and legs; capsules and a sphere head, 70 kg in all) with a target skeleton standing
// upright beside the bodies.
//
// Hierarchy under the returned puppet's object (named options.name):
//   Target/Hips/... the target skeleton, one plain transform per part, nested as the body plan nests
//   Bodies/<part>  one object per muscle: its rigid body and collider, on layer "Ragdoll"
// The feet stand at options.position; the figure faces options.rotation's forward (+z).
#pragma once

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/puppet/Puppet.h"

namespace content {

struct HumanoidOptions {
    std::string name = "Ragdoll";
    ty::Vec3 position{0.0f};
    ty::Quat rotation = ty::IdentityRotation();
    ty::PuppetState state = ty::PuppetState::Alive;
    ty::PuppetMode mode = ty::PuppetMode::Active;
    // Continuous collision for the fast, thin parts (forearms with the hands, shins with the feet).
    bool continuousCollision = true;
};

// The layer the figure's bodies go on; defines "Ragdoll" at index 8 when no layer has that name yet.
int RagdollLayer();

ty::Puppet& BuildHumanoid(ty::Transform* parent, const HumanoidOptions& options = {});

}  // namespace content
