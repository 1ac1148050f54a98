// HumanoidParts: the course figure's body plan — its eleven parts, where each joint sits in the standing
// pose, the shape and mass of each part, and how far each joint bends.
//
// Coordinates are the figure's own: feet on y = 0, facing +z, its left hand on +x. Every bone of the
// standing pose has the figure's rotation, so a bone's pose is its joint position alone. Masses add up
// to 70 kg. Used by BuildHumanoid; tests read it to know the figure's parts.
#pragma once

#include <span>

#include "engine/math/Math.h"
#include "engine/puppet/MuscleSettings.h"

namespace content {

enum class HumanoidPart {
    Hips,
    LowerSpine,
    UpperSpine,
    Head,
    UpperArmLeft,
    LowerArmLeft,
    UpperArmRight,
    LowerArmRight,
    UpperLegLeft,
    LowerLegLeft,
    UpperLegRight,
    LowerLegRight,
};

enum class PartShape { Capsule, Sphere };

struct HumanoidPartDescription {
    const char* name;
    int parent;       // index into HumanoidParts(); -1 for the hips
    ty::Vec3 joint;   // the bone's origin: the pivot of the joint to its parent
    ty::Vec3 centre;  // the middle of the part's shape, where its body sits
    PartShape shape;
    float radius;
    float height;  // capsule length, rounded ends included
    int axis;      // capsule axis: 0 = x, 1 = y, 2 = z
    float mass;    // kg
    ty::MuscleSettings muscle;
    bool fast;  // hands and feet: continuous collision
};

// Parents come before their children.
std::span<const HumanoidPartDescription> HumanoidParts();
const HumanoidPartDescription& HumanoidPartInfo(HumanoidPart part);
float HumanoidTotalMass();

}  // namespace content
