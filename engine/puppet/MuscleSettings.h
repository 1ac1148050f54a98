// MuscleSettings: how one muscle's joint may bend and how hard its muscle pulls.
//
// Angles are in degrees about the axes of the joint frame: x bends the limb forwards and back, y swings
// it sideways (it must stay inside ±85°: it is the middle angle of the joint's x-y-z decomposition), z
// twists it along its length. A low limit above the high limit frees that axis; equal limits lock it.
// Strength is the most torque (N·m) the drive may use on each axis; the limp friction is the torque that
// resists bending while the puppet is dead, so a limp body still comes to rest. `axes` turns the bone's
// axes into the joint frame's; the default suits a figure standing along +y and facing +z: bend about the
// bone's x, swing sideways about its z, twist about its y. No dependencies but Math.
#pragma once

#include "engine/math/Math.h"

namespace ty {

struct JointLimits {
    Vec3 lowDegrees{0.0f};
    Vec3 highDegrees{0.0f};
};

struct MuscleSettings {
    JointLimits limits;
    float strength = 300.0f;                                 // N·m per axis while alive
    float limpFriction = 2.0f;                               // N·m per axis while dead
    Quat axes = Quat(0.70710678f, 0.70710678f, 0.0f, 0.0f);  // 90° about the bone's x
};

}  // namespace ty
