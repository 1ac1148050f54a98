#include "game/RagdollKit/Dismount.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

void Dismount::DismountObjects() {
    if (IsGoingAway())
        return;
    for (const ty::Ref<ty::RigidBody>& body : otherObjects) {
        if (!body)
            continue;
        // A body left under its moving carrier would be dragged along with it; it falls from where it is.
        body->GetTransform().SetParent(nullptr, true);
        body->SetKinematic(false);
        body->WakeUp();
    }
    ty::Destroy(*this);
}
