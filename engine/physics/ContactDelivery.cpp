#include "engine/physics/ContactDelivery.h"

#include "engine/core/ContactHooks.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

namespace ty {

namespace {

// The one place that decides whether an object is on its way out (it or a parent is queued for destroy).
bool OnItsWayOut(const SceneObject& object) {
    return object.IsGoingAway();
}

// Begins and stays reach enabled components of live objects; an object waiting to be destroyed hears
// nothing more. Objects are freed only at the end of a frame, so the list stays; it may grow inside a call.
// The object's way out is asked once, and again only after a call (which may have queued its destroy),
// not once per component.
template <typename Call>
void Broadcast(SceneObject& object, uint8_t hook, Call call) {
    if (!(object.ContactHooks() & hook) || OnItsWayOut(object))
        return;
    const auto& components = object.Components();
    bool called = false;
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!(c.ContactHooks() & hook) || !c.IsActiveAndEnabled() || c.IsOwnDestroyQueued())
            continue;
        if (called && OnItsWayOut(object))
            return;
        call(c);
        called = true;
    }
}

// The end of a contact also reaches components whose object is just going away (that is how a collider
// being destroyed tells its partners and itself).
template <typename Call>
void BroadcastEnd(SceneObject& object, uint8_t hook, Call call) {
    if (!(object.ContactHooks() & hook))
        return;
    const Handle handle = object.GetHandle();
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& c = *object.Components()[i];
        if ((c.ContactHooks() & hook) && c.HasWoken() && c.IsEnabled())
            call(c);
        if (!HandleTable::Lookup(handle))
            return;
    }
}

template <typename Call>
void SendToAudience(Collider& self, uint8_t hook, bool ending, Call call) {
    SceneObject& own = self.GetObject();
    const RigidBody* body = self.AttachedBody();
    SceneObject* bodyObject = body && &body->GetObject() != &own ? &body->GetObject() : nullptr;
    const Handle bodyHandle = bodyObject ? bodyObject->GetHandle() : Handle{};
    if (ending) {
        BroadcastEnd(own, hook, call);
        if (bodyObject && HandleTable::Lookup(bodyHandle))
            BroadcastEnd(*bodyObject, hook, call);
        return;
    }
    Broadcast(own, hook, call);
    if (bodyObject)
        Broadcast(*bodyObject, hook, call);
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
