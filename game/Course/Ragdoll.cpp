/*
 * Takes the figure round a loop of launch, rest and reset. PushForward makes it limp and pushes it
 * a physics step later; RestCheck samples the hips at intervals and asks for a reset once they are
 * still, while OnPhysicsStep forces one when a run lasts too long or leaves the box. Both ways
 * lead to ResetRoutine, which teleports the figure and, through Settle, raises OnRagdollReset for
 * the listeners. `isResetting` keeps resets from overlapping, and `onRun_` tells whether the run
 * limits apply.
 */
#include "game/Course/Ragdoll.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/Course/BurningRagdoll.h"
#include "game/Course/FollowBottomPlane.h"
#include "game/HighScore.h"

using ty::Vec3;

namespace {
float SquaredDistance(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d);
}
}  // namespace

void Ragdoll::OnWake() {
    coinsSpawnMultiplier = 1;
    if (hips)
        hipsStartPosition = hips->GetTransform().Position();
    startRot = GetTransform().Rotation();
    startPos = GetTransform().Position();
    Instance = this;
    CheckConfigured("wake");
}

void Ragdoll::OnEnabled() {
    // Deactivating the object ended the routines; a reset cut short must not lock out every later one,
    // and the rest check must go on once the figure is back.
    if (isResetting && !IsRoutineRunning(reset_))
        isResetting = false;
    // Before the first frame nothing is started here, because OnFirstFrame starts the check itself
    // and two loops would otherwise run.
    if (firstFrameDone_ && !IsRoutineRunning(restCheck_))
        restCheck_ = StartRoutine(RestCheck());
}

void Ragdoll::OnFirstFrame() {
    firstFrameDone_ = true;
    restCheck_ = StartRoutine(RestCheck());
}

void Ragdoll::OnDestroyed() {
    // A copy that woke later may have taken Instance over; only the current holder clears it.
    if (Instance.Get() == this)
        Instance = nullptr;
}

bool Ragdoll::CheckConfigured(const char* operation) {
    if (puppet && hips)
        return true;
    // One flag serves all operations, so after the first report later calls fail without a
    // message.
    if (reportedMissing_)
        return false;
    reportedMissing_ = true;
    ty::Log::Error(
        "Ragdoll '{}' ({}): {} is not set; give it the figure's {} so it can be launched and reset",
        GetObject().Name(), operation, puppet ? "hips" : "puppet", puppet ? "hips rigid body" : "Puppet");
    return false;
}

Vec3 Ragdoll::HipsPosition() const {
    return hips ? hips->GetTransform().Position() : GetTransform().Position();
}

// ---- operations ----

void Ragdoll::PushForward(float power) {
    if (!CheckConfigured("PushForward"))
        return;
    puppet->SetState(ty::PuppetState::Dead);
    puppet->SetMode(ty::PuppetMode::Active);
    // A push without power only makes the figure limp. It starts no run, so it gives the limits in
    // OnPhysicsStep nothing to time.
    if (power * powerMultiplier > 0.0f) {
        ++launches;
        onRun_ = true;
        launchedAt_ = ty::Time::NowPrecise();
    }
    StartRoutine(Push(power));
}

ty::Routine Ragdoll::Push(float power) {
    co_await ty::NextPhysicsStep();
    // World forward, whichever way the figure faces: the course always runs along +z.
    if (startPushRigidbody)
        startPushRigidbody->Push(Vec3(0.0f, 0.0f, 1.0f) * (power * powerMultiplier),
                                 ty::ForceKind::VelocityChange);
    else
        ty::Log::Error("Ragdoll '{}': startPushRigidbody is not set; the launch had no push",
                       GetObject().Name());
}

// `hitRb` may be null, in which case only the hips are pushed.
void Ragdoll::ApplyForces(const Vec3& direction, ty::RigidBody* hitRb, ty::ForceKind forceMode) {
    if (hitRb)
        hitRb->Push(direction, forceMode);
    if (hips)
        hips->Push(direction, forceMode);
}

void Ragdoll::Explosion(const Vec3& explosionPosition, float explosionForce, float explosionRadius) {
    if (!CheckConfigured("Explosion"))
        return;
    for (const ty::Muscle& m : puppet->muscles) {
        if (m.rigidbody)
            m.rigidbody->Explode(explosionForce, explosionPosition, explosionRadius, kExplosionLift,
                                 ty::ForceKind::VelocityChange);
    }
}

void Ragdoll::SetKinematic(bool value) {
    if (CheckConfigured("SetKinematic"))
        puppet->SetMode(value ? ty::PuppetMode::Kinematic : ty::PuppetMode::Active);
}

bool Ragdoll::HipsAtStartPosition() const {
    // The limit is a squared distance: 0.1 means within about 0.32 units of where the hips were at
    // wake.
    return SquaredDistance(HipsPosition(), hipsStartPosition) < kStartZoneDistanceSquared;
}

void Ragdoll::Burn() {
    if (BurningRagdoll)
        BurningRagdoll->Burn();
}

// ---- rest check and reset ----

ty::Routine Ragdoll::RestCheck() {
    for (;;) {
        const Vec3 now = HipsPosition();
        // Squared again: hips that moved 0.2 units since the last check give 0.04 and count as
        // still, while 0.3 units give 0.09 and do not.
        if (SquaredDistance(lastPosition, now) < kRestDistanceSquared)
            ResetRagdoll();
        lastPosition = now;
        co_await ty::Seconds(checkIntervall);
    }
}

void Ragdoll::ResetRagdoll() {
    // This holds back only resets asked for here. PutBackNow does not look at the flag, so the run
    // limits still apply while it is set.
    if (stopResetting)
        return;
    currentHealth = maxHealth;
    // Only one reset runs at a time; checking here spares a routine that would end at once.
    if (isResetting)
        return;
    reset_ = StartRoutine(ResetRoutine(false));
}

void Ragdoll::OnPhysicsStep() {
    if (!onRun_ || !hips)
        return;
    // A run launched at 10 s with a limit of 30 is held from 40 s on; a limit of 0 turns the test
    // off.
    const bool held = heldRunSeconds > 0.0f && ty::Time::NowPrecise() - launchedAt_ >= heldRunSeconds;
    const bool outside = !InsideBounds(HipsPosition());
    if (!held && !outside)
        return;
    // A run that breaks both limits at once is counted only as out of bounds.
    if (outside) {
        ++outOfBoundsResets;
        const Vec3 at = HipsPosition();
        ty::Log::Info("Ragdoll '{}': the hips left the course at ({}, {}, {}); the figure is put back",
                      GetObject().Name(), at.x, at.y, at.z);
    } else {
        ++heldResets;
        ty::Log::Info("Ragdoll '{}': still out on its run {} s after the launch; the figure is put back",
                      GetObject().Name(), heldRunSeconds);
    }
    PutBackNow();
}

bool Ragdoll::InsideBounds(const Vec3& at) const {
    // The box counts as set only if min is below max on all three axes; one flat axis switches the
    // whole test off.
    const bool boxSet = glm::all(glm::lessThan(boundsMin, boundsMax));
    if (!boxSet)
        return true;
    // Written so that a non-finite position counts as outside.
    return glm::all(glm::greaterThanEqual(at, boundsMin)) && glm::all(glm::lessThanEqual(at, boundsMax));
}

void Ragdoll::PutBackNow() {
    // Cleared at once, so the next physics step does not count and end the same run again.
    onRun_ = false;
    if (!CheckConfigured("ResetRagdoll"))
        return;
    // A reset still waiting to see the figure stay still gives way to this one.
    if (isResetting)
        StopRoutine(reset_);
    // A stopped routine does not reach the line that clears this flag, and ResetRoutine returns at
    // once while it is set.
    isResetting = false;
    currentHealth = maxHealth;
    reset_ = StartRoutine(ResetRoutine(true));
}

ty::Routine Ragdoll::ResetRoutine(bool forced) {
    if (isResetting || !CheckConfigured("ResetRagdoll"))
        co_return;
    isResetting = true;
    if (!forced) {
        co_await ty::Seconds(waitTime);
        // RestCheck may have refreshed lastPosition during the wait, so this measures from its
        // latest sample, not from where the hips were when the reset was asked for.
        if (SquaredDistance(lastPosition, HipsPosition()) > kRestDistanceSquared) {
            // It moved again meanwhile: not at rest after all.
            isResetting = false;
            co_return;
        }
    }
    // The limits stop judging the figure before it is moved.
    onRun_ = false;
    puppet->SetState(ty::PuppetState::Alive);
    puppet->SetMode(ty::PuppetMode::Disabled);
    puppet->Teleport(startPos, startRot, true);
    puppet->ReadTargetPose();
    co_await Settle();
    // The next rest check then measures from the start, not from where the run ended.
    lastPosition = HipsPosition();
    if (FollowBottomPlane::Instance)
        FollowBottomPlane::Instance->Activate(false);
    // isResetting stays set through this second wait, so a rest check that finds the figure
    // standing at its start begins no new reset while a relaunch gets under way.
    co_await ty::Seconds(waitTime);
    isResetting = false;
}

ty::Routine Ragdoll::Settle() {
    // The run ends with the reset: a new best is kept before the next launch.
    if (KestroGames::HighScore::Instance)
        KestroGames::HighScore::Instance->ResetScore();
    co_await ty::EndOfFrame();
    // The puppet goes from Disabled through Kinematic to Active with a frame's end between the
    // changes.
    puppet->SetMode(ty::PuppetMode::Kinematic);
    co_await ty::EndOfFrame();
    puppet->SetMode(ty::PuppetMode::Active);
    co_await ty::EndOfFrame();
    co_await ty::NextPhysicsStep();
    // Raised only when the puppet is active again and a physics step has passed, since listeners
    // such as RagdollPropulsion start the next launch from it.
    OnRagdollReset.Raise();
    currentHealth = maxHealth;
}
