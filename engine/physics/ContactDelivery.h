// ContactDelivery: hands one side of a contact or trigger report to its listeners — every enabled component
// of the collider's object and, when the collider belongs to a body on another object, of the body's
// object. Components and objects that override none of the report's hook are passed over without a call.
// Engine-internal; ContactTracker decides what is reported.
#pragma once

#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace ty {

struct Contact;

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

}  // namespace ty
