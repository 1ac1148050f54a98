// RigidBody: makes its object (and the colliders on it and below it) move under physics.
//
// Dynamic bodies are moved by the simulation and write their object's transform after every step;
// setting the transform of a dynamic body teleports it (velocity kept). Kinematic bodies follow their
// transform or MoveKinematic and push dynamic bodies without being pushed; their contacts with static and
// kinematic colliders are reported too. The centre of mass is the volume-weighted centre of the colliders.
// Angular velocities are in radians per second. Depends on the PhysicsWorld system and Bullet.
//
// Push kinds, for a body of mass m and a step of length dt (the velocity change after one step):
//   Continuous      force F for one step:         dv = F / m * dt
//   Acceleration    acceleration a for one step:  dv = a * dt
//   Impulse         impulse J, at once:           dv = J / m
//   VelocityChange  velocity change v, at once:   dv = v
//
// Explode(force, at, radius, lift, kind): with c the body's centre of mass and d = |c - at|,
//   nothing when radius > 0 and d >= radius;
//   strength = force * (1 - d / radius)   (force itself when radius <= 0);
//   direction = normalize(c - (at - (0, lift, 0)))   (straight up when c lies on that point);
//   Push(direction * strength, kind), with strength cut so that the velocity change stays within
//   kMaxExplosionVelocityChange (the first cut on a body is logged).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"

class btRigidBody;
class btCompoundShape;
class btTransform;

namespace ty {

class Collider;
class PhysicsWorld;

enum class ForceKind { Continuous, Acceleration, Impulse, VelocityChange };

// Flags for SetConstraints: axes that the simulation may not move along or turn about.
namespace Freeze {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t PositionX = 1u << 0, PositionY = 1u << 1, PositionZ = 1u << 2;
inline constexpr uint32_t RotationX = 1u << 3, RotationY = 1u << 4, RotationZ = 1u << 5;
inline constexpr uint32_t Position = PositionX | PositionY | PositionZ;
inline constexpr uint32_t Rotation = RotationX | RotationY | RotationZ;
}  // namespace Freeze

class RigidBody : public Component {
  public:
    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Fraction-per-second style damping: each step the velocity is divided by (1 + drag * dt).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UsesGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    uint32_t Constraints() const { return constraints_; }
    void SetConstraints(uint32_t freezeFlags);
    // Bodies whose speeds stay below these for a while fall asleep (units per second, radians per second).
    void SetSleepThresholds(float linear, float angular);
    bool IsSleeping() const;
    void WakeUp();
    // Swept collision for small fast bodies (coins, hands) so they do not pass through thin walls.
    bool ContinuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool on);
    // A swept body sweeps only in steps where it moves farther than this (metres); slower, it cannot pass
    // through anything thicker than twice this in one step, and the plain test is much cheaper. 0 (the
    // default) takes half of the body's thinnest half-extent.
    float SweepThreshold() const { return sweepThreshold_; }
    void SetSweepThreshold(float metresPerStep);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    Vec3 CenterOfMass() const;  // world space

    void Push(const Vec3& amount, ForceKind kind = ForceKind::Continuous);
    // A push at a world point also turns the body.
    void PushAt(const Vec3& amount, const Vec3& point, ForceKind kind = ForceKind::Continuous);
    void Turn(const Vec3& torque, ForceKind kind = ForceKind::Continuous);
    void Explode(float force, const Vec3& at, float radius, float lift = 0.0f,
                 ForceKind kind = ForceKind::Continuous);
    // One blast can throw a body no faster than this (m/s), so no tuning can fling it beyond the course
    // in a step or two.
    static constexpr float kMaxExplosionVelocityChange = 100.0f;
    // Kinematic bodies: be at this pose after the next step, moving there so that they push what they meet.
    // A dynamic body is teleported instead.
    void MoveKinematic(const Vec3& position, const Quat& rotation);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnParentChanged() override;

    // ---- engine internals, for the joint layer ----
    // The Bullet body (its frame sits at the centre of mass, not at the object's origin); null while the
    // body is out of the simulation.
    btRigidBody* BulletBody() const;
    // A frame given in the object's local space (position, rotation), expressed in the Bullet body's frame.
    btTransform FrameInBulletBody(const Vec3& localPosition, const Quat& localRotation) const;
    // Raised after the Bullet body joined the world or changed its centre of mass, and before it leaves the
    // world or changes its centre of mass: joints remove themselves on leaving and rebuild on entering.
    Event<RigidBody&> enteredWorld;
    Event<RigidBody&> leavingWorld;
    bool InSimulation() const { return inWorld_; }
    // The Assembly all of this body's colliders belong to (0: none, or they belong to different ones).
    uint32_t AssemblyId() const { return assembly_; }

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    void ApplyMaterial();
    bool Valid(const Vec3& v, const char* what) const;
    float BoundedExplosionStrength(float strength, ForceKind kind);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = false;
    float sweepThreshold_ = 0.0f;
    uint32_t constraints_ = Freeze::None;
    float sleepLinear_ = 0.8f;
    float sleepAngular_ = 1.0f;
    bool warnedExplosionBound_ = false;

    // Simulation state (never copied).
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    // Made with the component and moved into body_/compound_ when it first joins a world.
    std::unique_ptr<btRigidBody> preparedBody_;
    std::unique_ptr<btCompoundShape> preparedCompound_;
    std::vector<Collider*> colliders_;
    Vec3 centerOfMassLocal_{0.0f};
    Vec3 lastFinitePosition_{0.0f};
    Quat lastFiniteRotation_ = IdentityRotation();
    Vec3 preStepVelocity_{0.0f};
    Vec3 kinematicTargetPos_{0.0f};
    Quat kinematicTargetRot_ = IdentityRotation();
    uint64_t syncedVersion_ = 0;
    float dampingStep_ = -1.0f;
    int registryIndex_ = -1;
    uint32_t layerBits_ = 0;
    uint32_t collideMask_ = 0;
    uint32_t assembly_ = 0;
    bool hasKinematicTarget_ = false;
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    bool materialDirty_ = true;
    bool modeDirty_ = false;
};

}  // namespace ty
