// Ragdoll: the controller of the course's one figure. It makes the puppet limp and launches it along
// world +z, lets hazards push, blow up, burn and damage it, checks every `checkIntervall` seconds whether
// the hips have come to rest, and then puts the figure back at its start and raises OnRagdollReset.
//
// The last copy to wake becomes Instance. Configuration: `puppet`, `hips`, `startPushRigidbody`,
// `powerMultiplier`, `maxHealth`, `checkIntervall`, `waitTime`, `BurningRagdoll`; the start pose is the
// object's pose when it wakes. Health is kept but decides nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"

namespace KestroGames::Tumbleyard {
class BurningRagdoll;
}

class Ragdoll : public ty::Component {
  public:
    using RagdollEvent = ty::Event<>;

    static inline ty::Ref<Ragdoll> Instance;
    // The figure stands at its start again: the launcher relaunches, hazards clear their state.
    static inline RagdollEvent OnRagdollReset;

    // A rest check counts the hips as still when they moved less than this (squared) since the last one.
    static constexpr float kRestDistanceSquared = 0.05f;
    static constexpr float kStartZoneDistanceSquared = 0.1f;
    static constexpr float kExplosionLift = 2.0f;

    int coinsSpawnMultiplier = 1;
    ty::Vec3 startPos{0.0f};
    ty::Quat startRot = ty::IdentityRotation();
    ty::Ref<ty::RigidBody> startPushRigidbody;
    ty::Ref<ty::RigidBody> hips;
    float powerMultiplier = 1.0f;
    ty::Ref<ty::Puppet> puppet;
    float checkIntervall = 1.0f;
    float maxHealth = 100.0f;
    float currentHealth = 100.0f;
    ty::Vec3 hipsStartPosition{0.0f};
    float waitTime = 2.0f;
    bool isResetting = false;
    ty::Vec3 lastPosition{0.0f};
    // Held by the toaster while it keeps the figure inside.
    bool stopResetting = false;
    ty::Ref<KestroGames::Tumbleyard::BurningRagdoll> BurningRagdoll;

    // Limp, then a velocity change of power × powerMultiplier along world +z on the push body one physics
    // step later.
    void PushForward(float power);
    void ApplyForces(const ty::Vec3& direction, ty::RigidBody* hitRb, ty::ForceKind forceMode);
    void Explosion(const ty::Vec3& explosionPosition, float explosionForce, float explosionRadius);
    void Damage(float dmg) { currentHealth -= dmg; }
    void SetKinematic(bool value);
    bool HipsAtStartPosition() const;
    void ResetRagdoll();
    void Burn();
    // Hazards call it on every hit; the figure makes no sound of its own.
    void PlaySound() {}

    void OnWake() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

  private:
    ty::Vec3 HipsPosition() const;
    bool CheckConfigured(const char* operation) const;
    ty::Routine Push(float power);
    ty::Routine RestCheck();
    ty::Routine ResetRoutine();
    ty::Routine Settle();

    ty::RoutineHandle restCheck_;
    ty::RoutineHandle reset_;
    bool firstFrameDone_ = false;
};
