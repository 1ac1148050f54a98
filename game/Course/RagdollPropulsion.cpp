/*
 * Keeps the figure flying without input. FirstLaunch makes it limp and starts Relaunch, which ends
 * in a push; the reset that later ends the run raises OnRagdollReset, and that starts Relaunch
 * again.
 */
#include "game/Course/RagdollPropulsion.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

// The leading :: is needed because the member `Ragdoll` hides the class of the same name.
void RagdollPropulsion::OnEnabled() {
    ::Ragdoll::OnRagdollReset.Add(this, [this] { RagdollReset(); });
}

void RagdollPropulsion::OnDisabled() {
    ::Ragdoll::OnRagdollReset.Remove(this);
}

void RagdollPropulsion::OnFirstFrame() {
    StartRoutine(FirstLaunch());
}

void RagdollPropulsion::PropelRagdoll() {
    if (Ragdoll)
        Ragdoll->PushForward(currentPower);
}

void RagdollPropulsion::RagdollReset() {
    StartRoutine(Relaunch());
}

ty::Routine RagdollPropulsion::FirstLaunch() {
    co_await ty::Seconds(kFirstLaunchDelay);
    if (!Ragdoll) {
        ty::Log::Error("RagdollPropulsion '{}': Ragdoll is not set; nothing will be launched",
                       GetObject().Name());
        co_return;
    }
    // Limp where it stands first; the relaunch gives the push.
    Ragdoll->PushForward(0.0f);
    StartRoutine(Relaunch());
}

ty::Routine RagdollPropulsion::Relaunch() {
    co_await ty::NextPhysicsStep();
    co_await ty::EndOfFrame();
    // After 100 checks it stops waiting and launches from wherever the hips are.
    for (int check = 0; check < kStartZoneChecks && !(Ragdoll && Ragdoll->HipsAtStartPosition()); ++check)
        co_await ty::NextPhysicsStep();
    co_await ty::NextPhysicsStep();
    if (Ragdoll)
        Ragdoll->PushForward(pushPower);
}
