/*
 * Switches a plane by the target's height between trailing below it and standing still as a
 * visible floor, and requests a ragdoll reset on contact with a masked layer.
 */
#include "game/Course/FollowBottomPlane.h"

#include "engine/core/Log.h"
#include "engine/physics/Contact.h"
#include "game/Course/Ragdoll.h"
#include "game/Economy/MapDragController.h"

void FollowBottomPlane::OnWake() {
    Instance = this;
}

void FollowBottomPlane::Activate(bool value) {
    if (visibleMesh)
        visibleMesh->SetActive(value);
    follow = !value;
    if (!value)
        GetTransform().SetPosition(kParkedPosition);
}

void FollowBottomPlane::OnFrame() {
    if (!target || !mapDragController) {
        if (!warned_)
            ty::Log::Error("FollowBottomPlane '{}': {} is not set; the plane stays where it is until it is",
                           GetObject().Name(), target ? "mapDragController" : "target");
        warned_ = true;
        return;
    }
    const ty::Vec3 at = target->Position();
    Activate(at.y < mapDragController->minYposition);
    // Activate(false) has just parked the plane, and this overrides that within the same frame.
    // With spawnOffset 5 and a target at y 12, the plane ends at y 7.
    if (follow)
        GetTransform().SetPosition(at - ty::Vec3(0.0f, spawnOffset, 0.0f));
}

void FollowBottomPlane::OnContactBegin(const ty::Contact& contact) {
    if (!contact.otherObject || !ragdoll)
        return;
    const int layer = contact.otherObject->Layer();
    if ((layerMask >> layer) & 1u)
        ragdoll->ResetRagdoll();
}
