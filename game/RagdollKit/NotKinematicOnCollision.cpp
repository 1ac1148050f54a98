/*
 * Matches the other object's layer against the mask, where layer 3 is bit value 8.
 */
#include "game/RagdollKit/NotKinematicOnCollision.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Contact.h"

void NotKinematicOnCollision::OnContactBegin(const ty::Contact& contact) {
    if (!contact.otherObject || !(collisionLayer & (1u << contact.otherObject->Layer())))
        return;
    // The Dismount destroys itself after use, so later contacts may find this reference empty.
    if (dismount)
        dismount->DismountObjects();
}
