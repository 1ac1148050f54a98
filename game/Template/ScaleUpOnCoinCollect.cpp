#include "game/Template/ScaleUpOnCoinCollect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Template/GameManager.h"

void ScaleUpOnCoinCollect::OnEnabled() {
    GameManager::OnCollectCoin.Add(this, [this] { Pop(); });
}

void ScaleUpOnCoinCollect::OnDisabled() {
    GameManager::OnCollectCoin.Remove(this);
}

void ScaleUpOnCoinCollect::Pop() {
    // Asking the scheduler rather than trusting the handle alone: a bounce cut short by deactivation must
    // not block every later one.
    if (coro && IsRoutineRunning(coro))
        return;
    coro = StartRoutine(Bounce());
}

ty::Routine ScaleUpOnCoinCollect::Bounce() {
    ty::Transform& t = GetTransform();
    t.SetLocalScale(ty::Vec3(0.1f));
    while (t.LocalScale().x < maxScale * scaleVector.x) {
        t.SetLocalScale(t.LocalScale() + scaleVector * (ty::Time::Delta() * scaleSpeed));
        co_await ty::EndOfFrame();
    }
    while (t.LocalScale().x > scaleVector.x) {
        t.SetLocalScale(t.LocalScale() - scaleVector * (ty::Time::Delta() * scaleSpeed));
        co_await ty::EndOfFrame();
    }
    t.SetLocalScale(scaleVector);
    coro = {};
}
