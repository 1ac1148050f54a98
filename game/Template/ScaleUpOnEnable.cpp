/*
 * Animates an object's scale with a routine that waits, grows, optionally shrinks, and then may
 * deactivate the object and push a body. Waking settles the speed and the reference scale that the
 * routine multiplies its limits by.
 */
#include "game/Template/ScaleUpOnEnable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

void ScaleUpOnEnable::OnWake() {
    if (m_speed > 0.0f)
        scaleSpeed = m_speed;
    // Taken at wake, before a pop alters the scale, so later pops measure against the original
    // size.
    scaleVector = dontUseStartScale ? ty::Vec3(1.0f) : GetTransform().LocalScale();
}

void ScaleUpOnEnable::OnEnabled() {
    StartRoutine(Pop());
}

void ScaleUpOnEnable::OnDisabled() {
    if (coro)
        StopRoutine(coro);
    coro = {};
}

void ScaleUpOnEnable::Scale() {
    coro = StartRoutine(Pop());
}

ty::Routine ScaleUpOnEnable::Pop() {
    ty::Transform& t = GetTransform();
    if (disable) {
        _minScale = 0.0f;
        _maxScale = 1.3f;
    }
    if (dontUseStartScale)
        t.SetLocalScale(ty::Vec3(startScale));
    co_await ty::Seconds(delayTimer);

    // Only x is compared. From scale 1 to 1.7 at speed 8 this takes about 0.09 s; the speed must
    // be positive or the loop cannot end.
    while (t.LocalScale().x < _maxScale * scaleVector.x) {
        t.SetLocalScale(t.LocalScale() + scaleVector * (scaleSpeed * ty::Time::PhysicsStep()));
        co_await ty::NextPhysicsStep();
    }
    if (disable)
        co_await ty::Seconds(0.2);
    if (!stayThick) {
        while (t.LocalScale().x > _minScale * scaleVector.x) {
            t.SetLocalScale(t.LocalScale() - scaleVector * (scaleSpeed * ty::Time::PhysicsStep()));
            co_await ty::NextPhysicsStep();
        }
        // The last step can overshoot, so the exact scale is put back. With `disable` this also
        // undoes the shrink to nothing before the object is deactivated.
        t.SetLocalScale(scaleVector);
    }
    // Deactivating stops this routine at its next wait; the push below still runs.
    if (disable)
        GetObject().SetActive(false);
    if (rb)
        rb->Push(force, ty::ForceKind::VelocityChange);
}
