// ContactDelivery: hands one side of a contact or trigger report to its listeners — every enabled component
// of the collider's object and, when the collider belongs to a body on another object, of the body's
// object. Components and objects that override none of the report's hook are passed over without a call.
// Engine-internal; ContactTracker decides what is reported.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

namespace ty {

enum class SolidReport : uint8_t { Begin, Stay, End };
enum class TriggerReport : uint8_t { Begin, Stay, End };

// The ContactHook bits of everyone who would hear of `collider`'s contacts. Inline: asked for every pair
// every step.
inline uint8_t AudienceHooks(const Collider& collider) {
    uint8_t hooks = collider.GetObject().ContactHooks();
    if (const RigidBody* body = collider.AttachedBody())
        hooks |= body->GetObject().ContactHooks();
    return hooks;
}

void SendSolid(SolidReport report, Collider& self, const Contact& contact);
void SendTrigger(TriggerReport report, Collider& self, Collider& other);

// The one place that decides whether an object is on its way out (it or a parent is queued for destroy).
// A root object answers from its own flag: asked for every side of every report.
inline bool OnItsWayOut(const SceneObject& object) {
    if (!object.GetTransform().Parent())
        return object.IsDestroyed();
    return object.IsGoingAway();
}

// Begins and stays reach enabled components of live objects; an object waiting to be destroyed hears
// nothing more. Objects are freed only at the end of a frame, so the list of listeners stays; it may grow
// inside a call. The object's way out is asked once, and again only after a call (which may have queued its
// destroy), not once per component.
template <typename Call>
[[gnu::always_inline]] inline void BroadcastUntilEnd(SceneObject& object, uint8_t hook, Call call) {
    if (!(object.ContactHooks() & hook) || OnItsWayOut(object))
        return;
    const auto& listeners = object.ContactListeners();
    bool called = false;
    for (size_t i = 0; i < listeners.size(); ++i) {
        Component& c = *listeners[i];
        if (!(c.ContactHooks() & hook) || !c.IsActiveAndEnabled() || c.IsOwnDestroyQueued())
            continue;
        if (called && OnItsWayOut(object))
            return;
        call(c);
        called = true;
    }
}

// SendSolid(SolidReport::Stay, ...), inlined into the tracker's pass: the stays of a settled pile are most
// of a step's reports.
[[gnu::always_inline]] inline void SendStay(Collider& self, const Contact& contact) {
    SceneObject& own = self.GetObject();
    const auto call = [&contact](Component& c) { c.OnContactStay(contact); };
    BroadcastUntilEnd(own, kHookContactStay, call);
    // Read after the calls: a pass changes no collider's body (attaching waits for the next step).
    if (const RigidBody* body = self.AttachedBody(); body && &body->GetObject() != &own)
        BroadcastUntilEnd(body->GetObject(), kHookContactStay, call);
}

// A resting pair's side: the stay goes to the collider's object and then, when not null, to its body's
// object (worked out when the pair settled).
[[gnu::always_inline]] inline void SendStayTo(SceneObject& own, SceneObject* bodyObject,
                                              const Contact& contact) {
    const auto call = [&contact](Component& c) { c.OnContactStay(contact); };
    BroadcastUntilEnd(own, kHookContactStay, call);
    if (bodyObject)
        BroadcastUntilEnd(*bodyObject, kHookContactStay, call);
}

}  // namespace ty
