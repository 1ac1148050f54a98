/*
 * Keeps the settings of a rigid body and carries them to the Bullet body prepared when the
 * component is constructed. Setters store a value and raise a dirty flag; changes of mass, mode or
 * parent also tell the world, while drag, gravity, constraint, sleep and sweep settings wait until
 * ApplyMaterial writes them together. Velocity, push and torque calls skip that path: they act on
 * the Bullet body at once, wake it, and do nothing while it is kinematic. Kinematic motion is only
 * recorded here as a target pose.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace ty {

// Bullet objects are made with the component (when a scene or pool is built), not when it first enters the
// world during play.
RigidBody::RigidBody() {
    PhysicsWorld::PrepareBody(*this);
}

// Only settings are copied. The copy gets its own Bullet body from PrepareBody, and the source's
// velocities, world membership and pending kinematic target are not taken over.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      kinematic_(other.kinematic_),
      continuous_(other.continuous_),
      sweepThreshold_(other.sweepThreshold_),
      constraints_(other.constraints_),
      sleepLinear_(other.sleepLinear_),
      sleepAngular_(other.sleepAngular_) {
    PhysicsWorld::PrepareBody(*this);
}

RigidBody::~RigidBody() {
    // Passing false keeps contact ends from being delivered for an object that is already being
    // destroyed; OnDisabled leaves it at the default, which delivers them.
    if (world_)
        world_->Unregister(*this, false);
}

// Callers test this last in their conditions, so a call that would be ignored anyway, such as one
// on a kinematic body, logs no warning.
bool RigidBody::Valid(const Vec3& v, const char* what) const {
    if (IsFinite(v))
        return true;
    Log::Warning("rigid body '{}': {} ({}, {}, {}) is not finite; ignored", GetObject().Name(), what, v.x,
                 v.y, v.z);
    return false;
}

void RigidBody::SetMass(float mass) {
    // The finite test is needed beside the comparison because NaN <= 0 is false and would slip
    // through. Zero is refused too, since BoundedExplosionStrength divides by the mass.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Log::Warning("rigid body '{}': mass {} must be positive; kept {}", GetObject().Name(), mass, mass_);
        return;
    }
    mass_ = mass;
    // Mass goes through the shape flag rather than the material one, because inertia depends on
    // mass and shape together.
    shapeDirty_ = true;
    if (world_)
        world_->MarkDirty(*this);
}

void RigidBody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Warning("rigid body '{}': drag {} must be zero or more; kept {}", GetObject().Name(), drag,
                     drag_);
        return;
    }
    drag_ = drag;
    materialDirty_ = true;
}

void RigidBody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Log::Warning("rigid body '{}': angular drag {} must be zero or more; kept {}", GetObject().Name(),
                     drag, angularDrag_);
        return;
    }
    angularDrag_ = drag;
    materialDirty_ = true;
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    materialDirty_ = true;
}

void RigidBody::SetKinematic(bool kinematic) {
    // Setting the same mode again returns here, so it does not mark the body for another rebuild.
    if (kinematic == kinematic_)
        return;
    kinematic_ = kinematic;
    modeDirty_ = true;
    shapeDirty_ = true;  // concave colliders may now join or leave; mass properties change
    if (world_)
        world_->MarkDirty(*this);
}

void RigidBody::SetConstraints(uint32_t freezeFlags) {
    // Bits outside the six freeze axes are dropped. The new value must be stored before the
    // velocity setters below run, because they read it to decide which axes to zero.
    constraints_ = freezeFlags & (Freeze::Position | Freeze::Rotation);
    materialDirty_ = true;
    if (body_) {
        // Velocities already present lose their frozen parts at once.
        SetVelocity(Velocity());
        SetAngularVelocity(AngularVelocity());
    }
}

void RigidBody::SetSleepThresholds(float linear, float angular) {
    // The two thresholds are accepted or refused as a pair; one bad value leaves both as they
    // were.
    if (!std::isfinite(linear) || !std::isfinite(angular) || linear < 0.0f || angular < 0.0f) {
        Log::Warning("rigid body '{}': sleep thresholds ({}, {}) must be zero or more; kept",
                     GetObject().Name(), linear, angular);
        return;
    }
    sleepLinear_ = linear;
    sleepAngular_ = angular;
    materialDirty_ = true;
}

bool RigidBody::IsSleeping() const {
    // Bullet's activation state alone is not enough: a body outside the world or a kinematic one
    // is reported as awake whatever that state says.
    return body_ && inWorld_ && !kinematic_ && !body_->isActive();
}

void RigidBody::WakeUp() {
    if (body_)
        body_->activate(true);
}

void RigidBody::SetContinuousCollision(bool on) {
    continuous_ = on;
    materialDirty_ = true;
}

// Zero is a valid value and means that ApplyMaterial derives the threshold from the size of the
// shape.
void RigidBody::SetSweepThreshold(float metresPerStep) {
    if (!std::isfinite(metresPerStep) || metresPerStep < 0.0f) {
        Log::Warning("rigid body '{}': sweep threshold {} must be zero or more; kept {}", GetObject().Name(),
                     metresPerStep, sweepThreshold_);
        return;
    }
    sweepThreshold_ = metresPerStep;
    materialDirty_ = true;
}

// Needs body_ to exist and, for continuous collision, to have its shape already, since the sweep
// sizes are measured from it.
void RigidBody::ApplyMaterial() {
    btRigidBody& b = *body_;
    float dt = Time::PhysicsStep();
    // Bullet damps by (1 - d)^dt; this keeps the 1 / (1 + drag * dt) per step that drag promises.
    auto damping = [dt](float drag) {
        // Without drag the result would be zero anyway; a zero step must stop here because the
        // formula divides by dt.
        if (drag <= 0.0f || dt <= 0.0f)
            return 0.0f;
        // With drag 1 and a step of 0.02 s, one step should keep 1 / 1.02 = 0.980 of the velocity.
        // Raised to the power 50 that is about 0.37, so the damping is about 0.63, and Bullet's
        // 0.37^0.02 gives 0.980 back.
        return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    };
    b.setDamping(damping(drag_), damping(angularDrag_));
    // The damping is right only for the step length it was computed from, so that length is
    // remembered with it.
    dampingStep_ = dt;
    b.setSleepingThresholds(sleepLinear_, sleepAngular_);
    auto factor = [this](uint32_t x, uint32_t y, uint32_t z) {
        return btVector3(constraints_ & x ? 0.0f : 1.0f, constraints_ & y ? 0.0f : 1.0f,
                         constraints_ & z ? 0.0f : 1.0f);
    };
    b.setLinearFactor(factor(Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ));
    b.setAngularFactor(factor(Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ));
    if (continuous_) {
        btVector3 lo, hi;
        b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 extent = (hi - lo) * 0.5f;
        // Half the thinnest side of the shape's box, held to at least 1 mm so that a flat shape
        // does not give a zero threshold, which would switch sweeping off in Bullet.
        float smallest = std::max(std::min({extent.x(), extent.y(), extent.z()}), 1e-3f);
        // With a smallest half extent of 0.5 and no threshold set, sweeping starts at 0.25 m of
        // motion per step, with a sphere of radius 0.4 that stays inside the shape.
        b.setCcdMotionThreshold(sweepThreshold_ > 0.0f ? sweepThreshold_ : smallest * 0.5f);
        b.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        b.setCcdMotionThreshold(0.0f);
        b.setCcdSweptSphereRadius(0.0f);
    }
    if (useGravity_) {
        // The flag decides whether Bullet's world hands its own gravity to the body when it is
        // added or when world gravity changes. Setting the vector alone would be overwritten then.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (world_)
            b.setGravity(world_->BulletWorld().getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    materialDirty_ = false;
}

Vec3 RigidBody::Velocity() const {
    return body_ ? FromBullet(body_->getLinearVelocity()) : Vec3(0.0f);
}

void RigidBody::SetVelocity(const Vec3& v) {
    if (!body_ || kinematic_ || !Valid(v, "velocity"))
        return;
    // Frozen axes hold against set velocities too, not only against forces.
    Vec3 keep(constraints_ & Freeze::PositionX ? 0.0f : 1.0f, constraints_ & Freeze::PositionY ? 0.0f : 1.0f,
              constraints_ & Freeze::PositionZ ? 0.0f : 1.0f);
    body_->setLinearVelocity(ToBullet(v * keep));
    body_->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    return body_ ? FromBullet(body_->getAngularVelocity()) : Vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
    if (!body_ || kinematic_ || !Valid(w, "angular velocity"))
        return;
    Vec3 keep(constraints_ & Freeze::RotationX ? 0.0f : 1.0f, constraints_ & Freeze::RotationY ? 0.0f : 1.0f,
              constraints_ & Freeze::RotationZ ? 0.0f : 1.0f);
    body_->setAngularVelocity(ToBullet(w * keep));
    body_->activate(true);
}

Vec3 RigidBody::CenterOfMass() const {
    const Transform& t = GetTransform();
    // The local centre already includes the object's scale, so it is only rotated and moved, never
    // scaled again.
    return t.Position() + t.Rotation() * centerOfMassLocal_;
}

void RigidBody::Push(const Vec3& amount, ForceKind kind) {
    if (!body_ || kinematic_ || !Valid(amount, "push"))
        return;
    btRigidBody& b = *body_;
    btVector3 v = ToBullet(amount);
    switch (kind) {
        case ForceKind::Continuous:
            b.applyCentralForce(v);
            break;
        case ForceKind::Acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: an acceleration of 2
            // on a mass of 3 becomes a force of 6.
            b.applyCentralForce(v * mass_);
            break;
        case ForceKind::Impulse:
            b.applyCentralImpulse(v);
            break;
        case ForceKind::VelocityChange:
            // Writing the velocity directly bypasses the linear factor that Bullet applies to
            // forces and impulses, so frozen axes are masked here by hand.
            b.setLinearVelocity(b.getLinearVelocity() + v * b.getLinearFactor());
            break;
    }
    b.activate(true);
}

void RigidBody::PushAt(const Vec3& amount, const Vec3& point, ForceKind kind) {
    if (!body_ || kinematic_ || !Valid(amount, "push") || !Valid(point, "push point"))
        return;
    btRigidBody& b = *body_;
    btVector3 v = ToBullet(amount);
    // Bullet expects the offset from the centre of mass in world axes, not the world point itself.
    btVector3 arm = ToBullet(point) - b.getCenterOfMassPosition();
    switch (kind) {
        case ForceKind::Continuous:
            b.applyForce(v, arm);
            break;
        case ForceKind::Acceleration:
            b.applyForce(v * mass_, arm);
            break;
        case ForceKind::Impulse:
            b.applyImpulse(v, arm);
            break;
        case ForceKind::VelocityChange:
            b.applyImpulse(v * mass_, arm);
            break;
    }
    b.activate(true);
}

void RigidBody::Turn(const Vec3& torque, ForceKind kind) {
    if (!body_ || kinematic_ || !Valid(torque, "torque"))
        return;
    btRigidBody& b = *body_;
    btVector3 t = ToBullet(torque);
    switch (kind) {
        case ForceKind::Continuous:
            b.applyTorque(t);
            break;
        case ForceKind::Acceleration:
            // Multiplying by the world inertia tensor cancels the inverse that Bullet applies, so
            // the result is the requested angular acceleration whatever the body's shape.
            b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceKind::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceKind::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void RigidBody::Explode(float force, const Vec3& at, float radius, float lift, ForceKind kind) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(lift) ||
        !Valid(at, "explosion point"))
        return;
    Vec3 c = CenterOfMass();
    float d = glm::length(c - at);
    float strength = force;
    // Strength falls linearly to zero at the radius: force 100 and radius 10 at distance 4 give
    // 60. A radius of zero or less means full strength at any distance.
    if (radius > 0.0f) {
        if (d >= radius)
            return;
        strength = force * (1.0f - d / radius);
    }
    // Lowering the origin tilts the push upwards. Only the direction uses it; the falloff above is
    // measured from the real point.
    Vec3 from = at - Vec3(0.0f, lift, 0.0f);
    Vec3 dir = NormalizedOrZero(c - from);
    // A centre exactly on the lowered origin has no direction, so the body is pushed straight up.
    if (dir == Vec3(0.0f))
        dir = Vec3(0.0f, 1.0f, 0.0f);
    Push(dir * BoundedExplosionStrength(strength, kind), kind);
}

float RigidBody::BoundedExplosionStrength(float strength, ForceKind kind) {
    // The velocity change one step of this push gives, by its kind.
    const float step = Time::PhysicsStep();
    const float perUnit = kind == ForceKind::Continuous     ? step / mass_
                          : kind == ForceKind::Acceleration ? step
                          : kind == ForceKind::Impulse      ? 1.0f / mass_
                                                            : 1.0f;
    const float change = std::fabs(strength) * perUnit;
    // A zero step makes perUnit zero for the step-based kinds, but then change is zero as well and
    // this returns before the division below.
    if (!(change > kMaxExplosionVelocityChange))
        return strength;
    if (!warnedExplosionBound_) {
        warnedExplosionBound_ = true;
        Log::Warning(
            "rigid body '{}': an explosion would change its velocity by {} m/s; it is held to {} m/s",
            GetObject().Name(), change, kMaxExplosionVelocityChange);
    }
    // Converts the velocity limit back into the units of this kind, keeping the sign so that a
    // negative, inward force stays inward. For a continuous force on mass 2 with a 0.02 s step,
    // perUnit is 0.01, so the result is 100 times the limit.
    return std::copysign(kMaxExplosionVelocityChange / perUnit, strength);
}

void RigidBody::MoveKinematic(const Vec3& position, const Quat& rotation) {
    if (!Valid(position, "kinematic target") || !IsFinite(rotation)) {
        return;
    }
    // Nothing moves yet, and a later call replaces a target that is still waiting.
    kinematicTargetPos_ = position;
    kinematicTargetRot_ = glm::normalize(rotation);
    hasKinematicTarget_ = true;
}

void RigidBody::OnEnabled() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Register(*this);
}

void RigidBody::OnDisabled() {
    if (world_)
        world_->Unregister(*this);
}

void RigidBody::OnParentChanged() {
    // Colliders below may now belong to another body; the world re-resolves them.
    if (world_)
        world_->MarkDirty(*this);
}

btRigidBody* RigidBody::BulletBody() const {
    // The Bullet body exists outside the world too, so callers get null until it has actually been
    // added.
    return inWorld_ ? body_.get() : nullptr;
}

btTransform RigidBody::FrameInBulletBody(const Vec3& localPosition, const Quat& localRotation) const {
    // Object scale is baked into shapes, so object-local points are scaled before they become offsets.
    Vec3 scaled = localPosition * GetTransform().WorldScale();
    // Bullet places a body's origin at its centre of mass, hence the subtraction. A point at x = 1
    // under scale 2 with the centre at x = 0.5 ends at 1.5.
    return ToBullet(scaled - centerOfMassLocal_, localRotation);
}

}  // namespace ty
