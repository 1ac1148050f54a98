/*
 * Turns a hazard's physics events into its error flag and passes them on to the kind's hooks. An
 * object on a layer in layerMask goes through Taken, and other objects clear the flag. Begin
 * events need checkCollisionEnter and stay events need errorChecking, but end events need neither,
 * so an error can still be cleared after checking is switched off.
 */
#include "game/Course/ObstacleErrorTracker.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleLayers.h"

namespace KestroGames::Tumbleyard {

namespace L = ObstacleLayers;

uint32_t ObstacleErrorTracker::PlacementMask(bool canBeInsideOther) {
    return canBeInsideOther ? ty::Layers::Mask({L::kInverseIgnoreRagdoll})
                            : ty::Layers::Mask({L::kObstacle, L::kGround, L::kIgnoreRagdoll});
}

bool ObstacleErrorTracker::InLayerMask(const ty::SceneObject& object) const {
    return L::OnLayerOf(object, obstacle_.layerMask);
}

void ObstacleErrorTracker::SetError(bool value) {
    obstacle_.error = value && !obstacle_.canBeInsideOther;
}

void ObstacleErrorTracker::Taken() {
    // For a hazard with canBeInsideOther this writes false, so even a touch on a masked layer
    // clears an older error.
    obstacle_.error = !obstacle_.canBeInsideOther;
}

void ObstacleErrorTracker::ContactBegan(const ty::Contact& contact) {
    if (!obstacle_.checkCollisionEnter)
        return;
    if (InLayerMask(*contact.otherObject)) {
        Taken();
        obstacle_.Collision(contact);
    } else {
        obstacle_.CollisionExit();
        obstacle_.error = false;
    }
}

void ObstacleErrorTracker::ContactStays(const ty::Contact& contact) {
    if (!obstacle_.errorChecking)
        return;
    if (InLayerMask(*contact.otherObject)) {
        Taken();
        obstacle_.Collision(contact);
    } else {
        obstacle_.error = false;
    }
}

void ObstacleErrorTracker::ContactEnded() {
    obstacle_.CollisionExit();
    obstacle_.error = false;
}

void ObstacleErrorTracker::TriggerStays(ty::Collider& other) {
    if (!obstacle_.errorChecking)
        return;
    if (InLayerMask(other.GetObject())) {
        Taken();
        obstacle_.Trigger(other);
    } else {
        obstacle_.error = false;
    }
}

void ObstacleErrorTracker::TriggerEnded(ty::Collider& other) {
    if (InLayerMask(other.GetObject())) {
        // The flag is cleared before the hook runs, so Trigger finds error false here, while
        // TriggerStays updates it through Taken first.
        obstacle_.error = false;
        obstacle_.Trigger(other);
    }
}

}  // namespace KestroGames::Tumbleyard
