/*
 * Places the object from a running clock folded into a 0..1 swing, until a win, contact or trigger
 * entry removes the component.
 */
#include "game/LevelKit/MoveBetweenPoints.h"

#include "engine/core/GameRandom.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Contact.h"
#include "game/LevelKit/LevelKitRules.h"
#include "game/Template/GameManager.h"

void MoveBetweenPoints::OnWake() {
    // A full swing there and back is 2 long, so this range can start it anywhere, in either
    // direction.
    if (randomStart)
        phase_ = ty::GameRandom().Range(0.0f, 2.0f);
}

void MoveBetweenPoints::OnEnabled() {
    GameManager::OnLevelWin.Add(this, [this] { Stop(); });
}

void MoveBetweenPoints::OnDisabled() {
    GameManager::OnLevelWin.Remove(this);
}

void MoveBetweenPoints::Stop() {
    // Several stop events can arrive before the removal takes effect; only the first may destroy.
    if (!IsGoingAway())
        ty::Destroy(*this);
}

void MoveBetweenPoints::OnFrame() {
    if (!pointA || !pointB)
        return;
    clock_ += ty::Time::Delta();
    // At speed 1 and phase 0, a clock of 1.25 gives 0.75, on the way back to A.
    const float t = ty::PingPong(clock_ * speed + phase_, 1.0f);
    GetTransform().SetPosition(pointA->Position() + (pointB->Position() - pointA->Position()) * t);
}

void MoveBetweenPoints::OnContactBegin(const ty::Contact& contact) {
    if (contact.otherObject && LevelKit::InLayerMask(stopLayer, contact.otherObject->Layer()))
        Stop();
}

void MoveBetweenPoints::OnTriggerBegin(ty::Collider& other) {
    if (LevelKit::InLayerMask(stopLayer, LevelKit::EnteringObject(other).Layer()))
        Stop();
}
