// Ragdoll: the controller of the course's one figure. It makes the puppet limp and launches it along
// world +z, lets hazards push, blow up, burn and damage it, checks every `checkIntervall` seconds whether
// the hips have come to rest, and then puts the figure back at its start and raises OnRagdollReset.
//
// The last copy to wake becomes Instance. Configuration: `puppet`, `hips`, `startPushRigidbody`,
// `powerMultiplier`, `maxHealth`, `checkIntervall`, `waitTime`, `BurningRagdoll`; the start pose is the
// object's pose when it wakes. Health is kept but decides nothing.
//
// Two limits end a run that the rest check never would, as a normal reset: a figure still out on its run
// `heldRunSeconds` of game time after its launch (held by a hazard, or never still) is put back, and so
// is one whose hips leave the box `boundsMin`..`boundsMax` (or turn non-finite), checked every physics
// step. Both are counted. A limit of 0 and an empty box (min not below max) switch them off.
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
    // Pushes that really launched the figure (power above 0), for run reports.
    int launches = 0;
    float heldRunSeconds = 0.0f;
    ty::Vec3 boundsMin{0.0f};
    ty::Vec3 boundsMax{0.0f};
    // Runs ended by the two limits above, for run reports.
    int heldResets = 0;
    int outOfBoundsResets = 0;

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
    void OnPhysicsStep() override;

  private:
    ty::Vec3 HipsPosition() const;
    // Reports a missing puppet or hips once (the rest check would repeat it every second).
    bool CheckConfigured(const char* operation);
    ty::Routine Push(float power);
    ty::Routine RestCheck();
    // `forced`: put back at once, without waiting to see it stay still (the limits above).
    ty::Routine ResetRoutine(bool forced);
    void PutBackNow();
    bool InsideBounds(const ty::Vec3& at) const;
    ty::Routine Settle();

    ty::RoutineHandle restCheck_;
    ty::RoutineHandle reset_;
    bool firstFrameDone_ = false;
    // From a launch until the reset puts the figure back at its start.
    bool onRun_ = false;
    double launchedAt_ = 0.0;
    bool reportedMissing_ = false;
};
