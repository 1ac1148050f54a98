/*
 * Holds the figure's proportions in one fixed table of twelve rows and gives it out whole, by part
 * or as a mass total. Row order is a contract: parent numbers are row indices, and HumanoidPart
 * values are cast to row indices too. Adding or moving a row therefore means changing the enum and
 * every parent number behind it together.
 */
#include "content/HumanoidParts.h"

#include <array>

namespace content {

namespace {

using ty::JointLimits;
using ty::MuscleSettings;
using ty::Vec3;

// Angles are the child's turn against its parent about the joint frame's axes: x bends (negative brings a
// hanging arm or leg forwards, positive brings the spine and head forwards), y swings sideways (positive
// takes a hanging limb towards the figure's left), z twists along the limb.
constexpr float kLimp = 2.0f;

// Packs the lower and upper turn about x, y and z with the muscle's strength; every part shares
// the same kLimp.
MuscleSettings Muscle(Vec3 low, Vec3 high, float strength) {
    return MuscleSettings{JointLimits{low, high}, strength, kLimp};
}

const std::array<HumanoidPartDescription, 12>& Table() {
    // Built on the first call and kept until the program ends, so spans and references to it stay
    // valid. Limb shapes run from joint to joint: the upper arm, 0.30 long about y = 1.37, reaches
    // from the shoulder at 1.52 to the elbow at 1.22. Left and right rows mirror x and the
    // sideways limits, so -20 to 85 on the left arm becomes -85 to 20 on the right.
    static const std::array<HumanoidPartDescription, 12> parts = {{
        {"Hips",
         -1,
         {0.0f, 1.00f, 0.0f},
         {0.0f, 1.00f, 0.0f},
         PartShape::Capsule,
         0.11f,
         0.34f,
         0,
         11.0f,
         Muscle({0, 0, 0}, {0, 0, 0}, 0.0f),
         false},
        {"LowerSpine",
         0,
         {0.0f, 1.10f, 0.0f},
         {0.0f, 1.22f, 0.0f},
         PartShape::Capsule,
         0.10f,
         0.28f,
         1,
         8.0f,
         Muscle({-20, -25, -25}, {35, 25, 25}, 600.0f),
         false},
        {"UpperSpine",
         1,
         {0.0f, 1.36f, 0.0f},
         {0.0f, 1.48f, 0.0f},
         PartShape::Capsule,
         0.12f,
         0.40f,
         0,
         12.0f,
         Muscle({-20, -25, -25}, {35, 25, 25}, 600.0f),
         false},
        {"Head",
         2,
         {0.0f, 1.60f, 0.0f},
         {0.0f, 1.73f, 0.0f},
         PartShape::Sphere,
         0.11f,
         0.0f,
         1,
         5.0f,
         Muscle({-40, -35, -60}, {45, 35, 60}, 120.0f),
         false},
        {"UpperArmLeft",
         2,
         {0.26f, 1.52f, 0.0f},
         {0.26f, 1.37f, 0.0f},
         PartShape::Capsule,
         0.05f,
         0.30f,
         1,
         2.5f,
         Muscle({-150, -20, -60}, {45, 85, 60}, 150.0f),
         false},
        {"LowerArmLeft",
         4,
         {0.26f, 1.22f, 0.0f},
         {0.26f, 1.06f, 0.0f},
         PartShape::Capsule,
         0.045f,
         0.32f,
         1,
         2.0f,
         Muscle({-145, 0, 0}, {3, 0, 0}, 80.0f),
         true},
        {"UpperArmRight",
         2,
         {-0.26f, 1.52f, 0.0f},
         {-0.26f, 1.37f, 0.0f},
         PartShape::Capsule,
         0.05f,
         0.30f,
         1,
         2.5f,
         Muscle({-150, -85, -60}, {45, 20, 60}, 150.0f),
         false},
        {"LowerArmRight",
         6,
         {-0.26f, 1.22f, 0.0f},
         {-0.26f, 1.06f, 0.0f},
         PartShape::Capsule,
         0.045f,
         0.32f,
         1,
         2.0f,
         Muscle({-145, 0, 0}, {3, 0, 0}, 80.0f),
         true},
        {"UpperLegLeft",
         0,
         {0.10f, 0.95f, 0.0f},
         {0.10f, 0.725f, 0.0f},
         PartShape::Capsule,
         0.08f,
         0.45f,
         1,
         8.5f,
         Muscle({-110, -15, -35}, {25, 45, 35}, 600.0f),
         false},
        {"LowerLegLeft",
         8,
         {0.10f, 0.50f, 0.0f},
         {0.10f, 0.25f, 0.0f},
         PartShape::Capsule,
         0.06f,
         0.50f,
         1,
         4.0f,
         Muscle({-3, 0, 0}, {140, 0, 0}, 400.0f),
         true},
        {"UpperLegRight",
         0,
         {-0.10f, 0.95f, 0.0f},
         {-0.10f, 0.725f, 0.0f},
         PartShape::Capsule,
         0.08f,
         0.45f,
         1,
         8.5f,
         Muscle({-110, -45, -35}, {25, 15, 35}, 600.0f),
         false},
        {"LowerLegRight",
         10,
         {-0.10f, 0.50f, 0.0f},
         {-0.10f, 0.25f, 0.0f},
         PartShape::Capsule,
         0.06f,
         0.50f,
         1,
         4.0f,
         Muscle({-3, 0, 0}, {140, 0, 0}, 400.0f),
         true},
    }};
    return parts;
}

}  // namespace

std::span<const HumanoidPartDescription> HumanoidParts() {
    return Table();
}

const HumanoidPartDescription& HumanoidPartInfo(HumanoidPart part) {
    // The index is not range checked, so the part must be one of the enum's named values.
    return Table()[size_t(part)];
}

// Summed from the rows at each call: 36 for the trunk and head, 9 for both arms and 25 for both
// legs give 70.
float HumanoidTotalMass() {
    float total = 0.0f;
    for (const auto& p : Table())
        total += p.mass;
    return total;
}

}  // namespace content
