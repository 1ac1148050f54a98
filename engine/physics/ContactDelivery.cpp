/*
 * Turns a solid or trigger report into component callbacks for one side of a pair. The report kind
 * picks a hook bit and a callback, which go first to the collider's own object and then to its
 * body's object. Begins and stays stop at objects on their way out, while ends still reach them
 * and check handles between calls instead.
 */
#include "engine/physics/ContactDelivery.h"

#include "engine/core/ContactHooks.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

namespace ty {

namespace {

// The end of a contact also reaches components whose object is just going away (that is how a collider
// being destroyed tells its partners and itself).
template <typename Call>
void BroadcastEnd(SceneObject& object, uint8_t hook, Call call) {
    if (!(object.ContactHooks() & hook))
        return;
    // Taken before any callback runs, because the object itself cannot be asked once a callback
    // has freed it.
    const Handle handle = object.GetHandle();
    for (size_t i = 0; i < object.ContactListeners().size(); ++i) {
        Component& c = *object.ContactListeners()[i];
        if ((c.ContactHooks() & hook) && c.HasWoken() && c.IsEnabled())
            call(c);
        // Must come before the loop condition, which reads the object's listener list again.
        if (!HandleTable::Lookup(handle))
            return;
    }
}

template <typename Call>
[[gnu::always_inline]] inline void SendToAudience(Collider& self, uint8_t hook, bool ending, Call call) {
    SceneObject& own = self.GetObject();
    const RigidBody* body = self.AttachedBody();
    // Stays null when the body sits on the collider's own object, so its components hear each
    // report once.
    SceneObject* bodyObject = body && &body->GetObject() != &own ? &body->GetObject() : nullptr;
    const Handle bodyHandle = bodyObject ? bodyObject->GetHandle() : Handle{};
    if (ending) {
        BroadcastEnd(own, hook, call);
        // The first broadcast's callbacks may have freed the body's object, so its earlier handle
        // decides whether the reference still holds.
        if (bodyObject && HandleTable::Lookup(bodyHandle))
            BroadcastEnd(*bodyObject, hook, call);
        return;
    }
    BroadcastUntilEnd(own, hook, call);
    if (bodyObject)
        BroadcastUntilEnd(*bodyObject, hook, call);
}

}  // namespace

void SendSolid(SolidReport report, Collider& self, const Contact& contact) {
    switch (report) {
        case SolidReport::Begin:
            SendToAudience(self, kHookContactBegin, false, [&](Component& c) { c.OnContactBegin(contact); });
            break;
        case SolidReport::Stay:
            SendToAudience(self, kHookContactStay, false, [&](Component& c) { c.OnContactStay(contact); });
            break;
        case SolidReport::End:
            SendToAudience(self, kHookContactEnd, true, [&](Component& c) { c.OnContactEnd(contact); });
            break;
    }
}

// Reaches only self's listeners; ContactTracker calls again with the colliders swapped for the
// other side.
void SendTrigger(TriggerReport report, Collider& self, Collider& other) {
    switch (report) {
        case TriggerReport::Begin:
            SendToAudience(self, kHookTriggerBegin, false, [&](Component& c) { c.OnTriggerBegin(other); });
            break;
        case TriggerReport::Stay:
            SendToAudience(self, kHookTriggerStay, false, [&](Component& c) { c.OnTriggerStay(other); });
            break;
        case TriggerReport::End:
            SendToAudience(self, kHookTriggerEnd, true, [&](Component& c) { c.OnTriggerEnd(other); });
            break;
    }
}

}  // namespace ty
