/*
 * Points a virtual camera at a target for a short time, then switches it off. One instance is kept
 * across scenes, and a later duplicate destroys itself. Requests that come too soon are dropped,
 * not queued.
 */
#include "game/Economy/IdleGame/CameraNewUnlock.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"

namespace KestroGames::IdleGame {

void CameraNewUnlock::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void CameraNewUnlock::OnFirstFrame() {
    if (virtualCamera)
        virtualCamera->SetEnabled(false);
}

void CameraNewUnlock::SetTarget(ty::Transform& target) {
    if (ty::Time::Now() - lastTimeTargetSet < minimumGap)
        return;
    if (!virtualCamera)
        return;
    virtualCamera->SetEnabled(false);
    virtualCamera->follow = &target;
    virtualCamera->lookAt = &target;
    virtualCamera->SetEnabled(true);
    lastTimeTargetSet = ty::Time::Now();
    // Matters when minimumGap is shorter than showSeconds: with 1 s and 2 s, the first target's
    // timer would cut the second's view off after one second.
    StopRoutine(switchOff_);
    switchOff_ = StartRoutine(SwitchOffLater());
}

ty::Routine CameraNewUnlock::SwitchOffLater() {
    co_await ty::Seconds(showSeconds);
    if (virtualCamera)
        virtualCamera->SetEnabled(false);
}

}  // namespace KestroGames::IdleGame
