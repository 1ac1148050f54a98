/*
 * Recycles a fixed set of cloned balls. The shooter places and activates one, and the ball
 * deactivates itself when its time is up; being inactive is what marks it as free for the next
 * shot.
 */
#include "game/LevelKit/StupidScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

void Ball::OnEnabled() {
    // Balls are reused, so the time counted in the previous flight has to be dropped.
    flying_ = 0.0f;
}

void Ball::OnFrame() {
    flying_ += ty::Time::Delta();
    if (flying_ >= lifetime)
        GetObject().SetActive(false);
}

void OtherBall::OnContactBegin(const ty::Contact& contact) {
    if (contact.otherObject && contact.otherObject->Get<Ball>())
        ++hits;
}

void StupidScript::OnFirstFrame() {
    pool_.clear();
    if (!ball) {
        ty::Log::Warning("StupidScript on \"{}\" has no ball; it shoots nothing", GetObject().Name());
        return;
    }
    if (poolSize < 1) {
        ty::Log::Warning("StupidScript on \"{}\": a pool of {} balls is read as 1", GetObject().Name(),
                         poolSize);
        poolSize = 1;
    }
    pool_.reserve(size_t(poolSize));
    for (int i = 0; i < poolSize; ++i) {
        ty::SceneObject& copy = ty::Clone(*ball, nullptr);
        // Clones start hidden, because Shoot takes an inactive ball as free.
        copy.SetActive(false);
        pool_.emplace_back(&copy);
    }
}

ty::SceneObject* StupidScript::Shoot() {
    if (pool_.empty())
        return nullptr;
    // The next free ball after the last one shot; all in flight, the oldest (the next in turn) goes again.
    size_t pick = next_ % pool_.size();
    // With 4 balls and next_ at 2, the slots are tried as 2, 3, 0, 1; if none is free, pick stays
    // at 2.
    for (size_t i = 0; i < pool_.size(); ++i) {
        const size_t at = (next_ + i) % pool_.size();
        if (pool_[at] && !pool_[at]->IsActive()) {
            pick = at;
            break;
        }
    }
    // This may equal the pool's size; the modulo wraps it at the next shot.
    next_ = pick + 1;
    ty::SceneObject* shot = pool_[pick].Get();
    if (!shot)
        return nullptr;
    const ty::Transform& from = muzzle ? *muzzle : GetTransform();
    // A ball still in flight is switched off first, so that switching it on again restarts its
    // flight time.
    shot->SetActive(false);
    shot->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    shot->SetActive(true);
    if (ty::RigidBody* body = shot->Get<ty::RigidBody>()) {
        // Both velocities are set, or a reused body could carry over motion from its last flight.
        body->SetVelocity(from.Forward() * shotSpeed);
        body->SetAngularVelocity(ty::Vec3(0.0f));
    }
    ++shots_;
    return shot;
}

void StupidScript::OnFrame() {
    // Zero, a negative number or NaN turns automatic shooting off; a zero interval would make the
    // loop below endless.
    if (!(interval > 0.0f))
        return;
    sinceShot_ += ty::Time::Delta();
    // Catches up after a long frame: 0.6 s at an interval of 0.25 shoots twice and carries 0.1
    // over.
    while (sinceShot_ >= interval) {
        sinceShot_ -= interval;
        Shoot();
    }
}
