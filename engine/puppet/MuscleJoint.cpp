#include "engine/puppet/MuscleJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace ty {

namespace {

btTransform ToBullet(const RigidPose& p) {
    return ty::ToBullet(p.position, p.rotation);
}

RigidPose FromBullet(const btTransform& t) {
    return RigidPose{ty::FromBullet(t.getOrigin()), ty::FromBullet(t.getRotation())};
}

float Radians(float degrees) {
    return degrees * SIMD_PI / 180.0f;
}

// The servos close this share of their error per step; the solver's default (0.2) makes muscles soft.
constexpr float kServoErp = 0.8f;
constexpr float kPivotErp = 0.8f;
// Limits push back harder than the solver's default, so a hard hit does not bend a joint far past them.
constexpr float kLimitErp = 0.6f;
// The middle angle of the x-y-z decomposition flips beyond ±90°.
constexpr float kMiddleAxisLimit = 85.0f;

}  // namespace

MuscleJoint::MuscleJoint() = default;
MuscleJoint::MuscleJoint(const MuscleJoint&) : MuscleJoint() {}
MuscleJoint::~MuscleJoint() {
    Destroy();
}

bool MuscleJoint::Create(PhysicsWorld& world, RigidBody& parent, RigidBody& child,
                         const RigidPose& frameInParent, const RigidPose& frameInChild,
                         const MuscleSettings& settings) {
    Destroy();
    btRigidBody* a = parent.BulletBody();
    btRigidBody* b = child.BulletBody();
    if (!a || !b)
        return false;
    const btTransform frameA = parent.FrameInBulletBody(frameInParent.position, frameInParent.rotation);
    const btTransform frameB = child.FrameInBulletBody(frameInChild.position, frameInChild.rotation);
    parentCentre_ = FromBullet(parent.FrameInBulletBody(Vec3(0.0f), IdentityRotation()).inverse());
    childCentre_ = FromBullet(child.FrameInBulletBody(Vec3(0.0f), IdentityRotation()).inverse());
    constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB, RO_XYZ);
    auto& c = *constraint_;
    for (int axis = 0; axis < 3; ++axis) {
        c.setLimit(axis, 0.0f, 0.0f);
        // Close a pulled-apart pivot within a few steps rather than the solver's default dozen.
        c.setParam(BT_CONSTRAINT_STOP_ERP, kPivotErp, axis);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Bullet's angles measure the parent against the child, the reverse of ours: the limits swap
        // and change sign.
        float low = -Radians(settings.limits.highDegrees[axis]);
        float high = -Radians(settings.limits.lowDegrees[axis]);
        if (axis == 1) {
            low = std::max(low, Radians(-kMiddleAxisLimit));
            high = std::min(high, Radians(kMiddleAxisLimit));
        }
        c.setLimit(3 + axis, low, high);
        c.setParam(BT_CONSTRAINT_ERP, kServoErp, 3 + axis);
        c.setParam(BT_CONSTRAINT_STOP_ERP, kLimitErp, 3 + axis);
    }
    world_ = &world;
    parent_ = &parent;
    child_ = &child;
    world.AddJoint(c, true);
    return true;
}

void MuscleJoint::Destroy() {
    if (!constraint_)
        return;
    world_->RemoveJoint(*constraint_);
    constraint_.reset();
    world_ = nullptr;
    parent_ = nullptr;
    child_ = nullptr;
}

void MuscleJoint::Drive(const RigidPose& parentPose, const RigidPose& childPose, float strength,
                        float speed) {
    if (!constraint_)
        return;
    auto& c = *constraint_;
    // Bullet's own decomposition gives the target angles in exactly the terms its servos use; the next
    // solve recomputes the live angles from the bodies.
    c.calculateTransforms(ToBullet(parentPose * parentCentre_), ToBullet(childPose * childCentre_));
    const btScalar targets[3] = {c.getAngle(0), c.getAngle(1), c.getAngle(2)};
    for (int axis = 0; axis < 3; ++axis) {
        const int i = 3 + axis;
        c.enableMotor(i, true);
        c.setServo(i, true);
        c.setServoTarget(i, targets[axis]);
        c.setTargetVelocity(i, speed);
        c.setMaxMotorForce(i, strength);
    }
    c.calculateTransforms();
}

void MuscleJoint::GoLimp(float friction) {
    if (!constraint_)
        return;
    auto& c = *constraint_;
    for (int axis = 0; axis < 3; ++axis) {
        const int i = 3 + axis;
        c.enableMotor(i, friction > 0.0f);
        c.setServo(i, false);
        c.setTargetVelocity(i, 0.0f);
        c.setMaxMotorForce(i, friction);
    }
}

Vec3 MuscleJoint::AnglesDegrees() const {
    if (!constraint_)
        return Vec3(0.0f);
    constraint_->calculateTransforms();
    const float k = -180.0f / SIMD_PI;  // back to the child-against-parent sense of MuscleSettings
    return Vec3(constraint_->getAngle(0), constraint_->getAngle(1), constraint_->getAngle(2)) * k;
}

float MuscleJoint::Gap() const {
    if (!constraint_)
        return 0.0f;
    constraint_->calculateTransforms();
    const btVector3 d = constraint_->getCalculatedTransformB().getOrigin() -
                        constraint_->getCalculatedTransformA().getOrigin();
    return d.length();
}

}  // namespace ty
