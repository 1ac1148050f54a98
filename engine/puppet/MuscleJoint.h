// MuscleJoint: the joint between a muscle's body and its parent muscle's body, with its limits and its
// drive, on Bullet's six-axis spring constraint (the three linear axes locked at the pivot, the three
// angular axes limited as MuscleSettings describes).
//
// Drive: each angular axis has a servo that turns the joint towards the angles it would read with the two
// bodies' objects at a given pair of poses, using at most the muscle's strength; limp: the servos are off
// and a small friction torque holds each axis instead. Frames are given in each body object's own space.
// The joint must be destroyed before either body leaves the world (Puppet listens for that). A copy is an
// empty joint: only configuration travels with a clone. Depends on engine/physics and Bullet.
#pragma once

#include <memory>

#include "engine/math/Math.h"
#include "engine/puppet/MuscleSettings.h"
#include "engine/puppet/RigidPose.h"

class btGeneric6DofSpring2Constraint;
class btRigidBody;

namespace ty {

class PhysicsWorld;
class RigidBody;

class MuscleJoint {
  public:
    MuscleJoint();
    MuscleJoint(const MuscleJoint&);
    MuscleJoint& operator=(const MuscleJoint&) = delete;
    ~MuscleJoint();

    // Makes the constraint and adds it to `world` (both bodies must be in it); the two bodies stop
    // colliding with each other. Returns false when a body is out of the simulation.
    bool Create(PhysicsWorld& world, RigidBody& parent, RigidBody& child, const RigidPose& frameInParent,
                const RigidPose& frameInChild, const MuscleSettings& settings);
    // Takes the constraint out of its world and frees it.
    void Destroy();
    bool Exists() const { return constraint_ != nullptr; }
    bool Involves(const RigidBody& body) const {
        return constraint_ && (parent_ == &body || child_ == &body);
    }

    // Drives towards the joint angles that the bodies would show with their objects at these poses.
    void Drive(const RigidPose& parentPose, const RigidPose& childPose, float strength, float speed);
    void GoLimp(float friction);

    // The current angles in degrees about the joint frame's axes.
    Vec3 AnglesDegrees() const;
    // Distance between the pivot as seen from the parent and as seen from the child: how far the joint
    // has been pulled apart (0 when it holds).
    float Gap() const;

  private:
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    PhysicsWorld* world_ = nullptr;
    const RigidBody* parent_ = nullptr;
    const RigidBody* child_ = nullptr;
    RigidPose parentCentre_;  // each Bullet body's frame in its object's space
    RigidPose childCentre_;
};

}  // namespace ty
